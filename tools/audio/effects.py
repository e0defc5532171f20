"""The game's sound effects and world ambiences, synthesised. Each entry gives a mono float array;
loops (marked in LOOPS) end where they begin."""
import numpy as np

from synth import (RATE, band, bell, env, exp_decay, highpass, lowpass, make_loop,
                   noise, normalise, place, silence, sweep, t_axis, tone)

LOOPS = set()


def effect(name, loop=False):
    def register(fn):
        EFFECTS[name] = fn
        if loop:
            LOOPS.add(name)
        return fn
    return register


EFFECTS = {}


def rng_for(name):
    return np.random.default_rng(abs(hash_name(name)))


def hash_name(name):
    h = 0
    for c in name:
        h = (h * 131 + ord(c)) % (2 ** 31)
    return h


def shaped(x, *args, **kw):
    return x * env(len(x), *args, **kw)


def click(rng, seconds=0.006, lo=2000, hi=9000):
    return highpass(noise(seconds, rng), lo) * exp_decay(int(seconds * RATE), seconds / 3)


# ---- the hook ----

@effect("hook_throw")
def hook_throw(r):
    n = noise(0.28, r)
    whoosh = band(n, 600, 5000) * np.sin(np.linspace(0, np.pi, len(n))) ** 2
    chirp = sweep(500, 1500, 0.12, "triangle") * exp_decay(int(0.12 * RATE), 0.05) * 0.4
    out = place(whoosh * 0.7, chirp, 0.0)
    return place(out, click(r) * 0.6, 0.0)


@effect("hook_flight")
def hook_flight(r):
    # The line whirring back in: the return lasts at most 0.2 s, so the whirr is gone by 0.3 s.
    n = band(noise(0.3, r), 1200, 6000)
    whirr = n * (0.6 + 0.4 * np.sin(2 * np.pi * 40 * t_axis(0.3)))
    return whirr * env(len(n), 0.01, 0.05, 0.8, 0.2) * 0.6


@effect("hook_attach")
def hook_attach(r):
    out = bell(1250, 0.4, tau=0.12) * 0.6
    out = place(out, lowpass(noise(0.05, r), 2500) * exp_decay(int(0.05 * RATE), 0.012), 0.0)
    return place(out, click(r, lo=3000) * 0.8, 0.0)


@effect("hook_bounce")
def hook_bounce(r):
    a = bell(2100, 0.18, tau=0.05) * 0.5
    b = sweep(1600, 900, 0.08, "triangle") * exp_decay(int(0.08 * RATE), 0.025) * 0.4
    return place(place(a, b, 0.0), click(r) * 0.5, 0.0)


@effect("hook_detach")
def hook_detach(r):
    s = sweep(900, 350, 0.18, "triangle") * exp_decay(int(0.18 * RATE), 0.06) * 0.5
    return place(s, click(r, lo=1500) * 0.6, 0.0)


# ---- the hero ----

def step(r, material):
    if material == "Dirt":
        x = lowpass(noise(0.12, r), 900) * exp_decay(int(0.12 * RATE), 0.03)
        return x + band(noise(0.12, r), 1500, 4000) * exp_decay(int(0.12 * RATE), 0.015) * 0.3
    if material == "Grass":
        x = band(noise(0.16, r), 2500, 9000) * env(int(0.16 * RATE), 0.01, 0.12, 0, 0.03)
        return x * 0.6 + lowpass(noise(0.16, r), 400) * exp_decay(int(0.16 * RATE), 0.02) * 0.5
    if material == "Leaves":
        crackle = np.zeros(int(0.2 * RATE))
        for _ in range(14):
            crackle = place(crackle, click(r, 0.004, 3000, 12000) * r.uniform(0.3, 1.0), r.uniform(0, 0.14))
        return crackle[:int(0.2 * RATE)] * 0.7 + band(noise(0.2, r), 2000, 8000) * exp_decay(int(0.2 * RATE), 0.04) * 0.3
    if material == "Stone":
        thud = tone(95, 0.12) * exp_decay(int(0.12 * RATE), 0.025)
        return thud * 0.8 + band(noise(0.12, r), 300, 3000) * exp_decay(int(0.12 * RATE), 0.012) * 0.6
    if material == "Metal":
        ring = bell(620, 0.22, tau=0.07) * 0.5
        return place(ring, lowpass(noise(0.05, r), 1800) * exp_decay(int(0.05 * RATE), 0.01) * 0.7, 0.0)
    if material == "Water":
        out = band(noise(0.25, r), 500, 5000) * env(int(0.25 * RATE), 0.005, 0.2, 0, 0.04) * 0.5
        for k in range(3):
            bub = sweep(600 + 300 * k, 1400 + 400 * k, 0.04, "sine") * exp_decay(int(0.04 * RATE), 0.012)
            out = place(out, bub * 0.35, 0.03 + 0.05 * k)
        return out
    raise ValueError(material)


MATERIALS = ["Dirt", "Grass", "Leaves", "Stone", "Metal", "Water"]
for _m in MATERIALS:
    EFFECTS["step_" + _m.lower()] = (lambda m: (lambda r: step(r, m)))(_m)


@effect("land")
def land(r):
    thud = sweep(140, 55, 0.25, "sine") * exp_decay(int(0.25 * RATE), 0.06)
    return thud + band(noise(0.25, r), 200, 2500) * exp_decay(int(0.25 * RATE), 0.03) * 0.5


@effect("jump")
def jump(r):
    servo = sweep(300, 700, 0.12, "square") * env(int(0.12 * RATE), 0.005, 0.1, 0, 0.02)
    return lowpass(servo, 3000) * 0.35 + band(noise(0.12, r), 1000, 5000) * exp_decay(int(0.12 * RATE), 0.03) * 0.3


@effect("run_loop", loop=True)
def run_loop(r):
    t = t_axis(1.5)
    hum = lowpass(tone(110, 1.5, "saw"), 1200) * (0.7 + 0.3 * np.sin(2 * np.pi * 6 * t))
    return make_loop(hum * 0.25 + band(noise(1.5, r), 3000, 7000) * 0.03, 1.0, 0.4)


@effect("slide_loop", loop=True)
def slide_loop(r):
    t = t_axis(1.5)
    scrape = band(noise(1.5, r), 1500, 7000) * (0.7 + 0.3 * np.sin(2 * np.pi * 13 * t))
    return make_loop(scrape * 0.5, 1.0, 0.4)


@effect("hurt")
def hurt(r):
    buzz = lowpass(sweep(700, 250, 0.3, "square"), 2500) * exp_decay(int(0.3 * RATE), 0.1) * 0.5
    return buzz + band(noise(0.3, r), 400, 4000) * exp_decay(int(0.3 * RATE), 0.04) * 0.6


@effect("death")
def death(r):
    down = lowpass(sweep(800, 60, 1.2, "saw"), 3000) * env(int(1.2 * RATE), 0.01, 1.1, 0, 0.1) * 0.5
    crackle = np.zeros(int(1.2 * RATE))
    for _ in range(30):
        crackle = place(crackle, click(r, 0.005, 2000, 9000) * r.uniform(0.2, 0.8), r.uniform(0, 1.0))
    return down + crackle[:len(down)] * 0.5


# ---- bots and props ----

def blips(notes, spacing, shape="square", length=0.09, cutoff=4000):
    out = silence(0.01)
    for k, f in enumerate(notes):
        b = tone(f, length, shape) * env(int(length * RATE), 0.003, length * 0.8, 0, 0.02)
        out = place(out, lowpass(b, cutoff), k * spacing)
    return out


@effect("bot_freed")
def bot_freed(r):
    return blips([523, 659, 784, 1047, 784, 1047], 0.07) * 0.4


@effect("bot_following")
def bot_following(r):
    return blips([880, 1175], 0.06, "triangle", 0.07) * 0.5


@effect("bot_call", loop=True)
def bot_call(r):
    # A boxed bot's call for help: a rising pair of chirps, then quiet, over and over.
    out = blips([988, 1319], 0.11, "triangle", 0.08, 3000) * 0.35
    return np.concatenate([out, silence(1.9 - len(out) / RATE)])


@effect("bot_banked")
def bot_banked(r):
    out = bell(1568, 0.9, tau=0.4) * 0.35
    out = place(out, bell(2093, 0.9, tau=0.4) * 0.3, 0.08)
    return place(out, band(noise(0.35, r), 2000, 8000) * np.sin(np.linspace(0, np.pi, int(0.35 * RATE))) * 0.2, 0.0)


@effect("collect")
def collect(r):
    return place(bell(1760, 0.35, tau=0.15) * 0.4, bell(2637, 0.35, tau=0.15) * 0.3, 0.05)


@effect("checkpoint")
def checkpoint(r):
    out = silence(0.1)
    for k, f in enumerate([523, 659, 784, 1047]):
        out = place(out, bell(f, 0.9, tau=0.45) * 0.3, k * 0.09)
    shimmer = band(noise(1.0, r), 5000, 12000) * env(int(1.0 * RATE), 0.2, 0.7, 0, 0.1) * 0.08
    return place(out, shimmer, 0.0)


@effect("exit")
def exit_sound(r):
    out = silence(0.1)
    for k, f in enumerate([392, 523, 659, 784, 1047]):
        out = place(out, lowpass(tone(f, 0.5, "square"), 3000) * env(int(0.5 * RATE), 0.005, 0.45, 0, 0.05) * 0.18, k * 0.1)
    return place(out, bell(1047, 1.4, tau=0.6) * 0.3, 0.5)


@effect("reveal")
def reveal(r):
    s = sweep(400, 1600, 0.6, "sine") * env(int(0.6 * RATE), 0.05, 0.5, 0, 0.1) * 0.3
    shimmer = band(noise(0.8, r), 4000, 12000) * env(int(0.8 * RATE), 0.1, 0.6, 0, 0.1) * 0.15
    return place(s, shimmer, 0.0)


@effect("switch")
def switch(r):
    out = place(click(r, 0.01, 800, 6000), bell(1800, 0.12, tau=0.03) * 0.3, 0.0)
    return place(out, click(r, 0.01, 800, 6000) * 0.8, 0.07)


@effect("door")
def door(r):
    t = t_axis(0.9)
    motor = lowpass(tone(70, 0.9, "saw"), 600) * env(len(t), 0.05, 0.8, 0.8, 0.1) * 0.4
    slide = band(noise(0.9, r), 300, 2000) * env(len(t), 0.1, 0.7, 0.6, 0.15) * 0.3
    clunk = tone(80, 0.2) * exp_decay(int(0.2 * RATE), 0.04) * 0.7
    return place(motor + slide, clunk, 0.8)


@effect("elevator")
def elevator(r):
    # The gate shuts, the motor winds up, runs the ride and winds down.
    t = t_axis(3.0)
    pitch = 1.0 + 0.25 * np.minimum(t / 0.6, 1.0)
    hum = lowpass(np.sin(2 * np.pi * np.cumsum(55 * pitch) / RATE) + 0.4 * np.sin(2 * np.pi * np.cumsum(110.5 * pitch) / RATE), 500)
    run = (hum * 0.35 + band(noise(3.0, r), 200, 1200) * 0.08) * env(len(t), 0.4, 0.1, 1.0, 0.8)
    gate = click(r, 0.02, 300, 4000) * 0.9
    return place(run, gate, 0.0)


@effect("elevator_arrive")
def elevator_arrive(r):
    return place(bell(988, 1.0, tau=0.4) * 0.3, bell(784, 1.0, tau=0.4) * 0.3, 0.25)


# ---- hazards ----

@effect("hazard_hit")
def hazard_hit(r):
    return band(noise(0.25, r), 150, 5000) * exp_decay(int(0.25 * RATE), 0.05) + tone(70, 0.25) * exp_decay(int(0.25 * RATE), 0.06)


@effect("hazard_spikes")
def hazard_spikes(r):
    return bell(3100, 0.25, tau=0.06) * 0.4 + band(noise(0.25, r), 2000, 9000) * exp_decay(int(0.25 * RATE), 0.03) * 0.6


@effect("hazard_magma")
def hazard_magma(r):
    hiss = highpass(noise(0.8, r), 3000) * env(int(0.8 * RATE), 0.01, 0.7, 0, 0.1) * 0.5
    return hiss + lowpass(noise(0.8, r), 300) * exp_decay(int(0.8 * RATE), 0.2) * 0.6


@effect("hazard_acid")
def hazard_acid(r):
    out = band(noise(0.7, r), 1500, 6000) * env(int(0.7 * RATE), 0.01, 0.6, 0, 0.1) * 0.3
    for _ in range(8):
        f = r.uniform(400, 900)
        out = place(out, sweep(f, f * 2, 0.05) * exp_decay(int(0.05 * RATE), 0.015) * 0.3, r.uniform(0, 0.6))
    return out


@effect("hazard_crusher")
def hazard_crusher(r):
    slam = sweep(120, 40, 0.6, "sine") * exp_decay(int(0.6 * RATE), 0.15)
    return slam + band(noise(0.6, r), 80, 3000) * exp_decay(int(0.6 * RATE), 0.05) * 0.8 + bell(400, 0.6, tau=0.2) * 0.2


@effect("hazard_mine")
def hazard_mine(r):
    boom = lowpass(noise(1.4, r), 900) * exp_decay(int(1.4 * RATE), 0.3)
    return boom + sweep(90, 30, 1.4) * exp_decay(int(1.4 * RATE), 0.25) * 0.8


@effect("electric_loop", loop=True)
def electric_loop(r):
    t = t_axis(1.6)
    buzz = sum(np.sin(2 * np.pi * 60 * k * t) / k for k in range(1, 12, 2)) * 0.3
    crackle = np.zeros(len(t))
    for _ in range(40):
        crackle = place(crackle, click(r, 0.004, 3000, 12000) * r.uniform(0.2, 0.9), r.uniform(0, 1.5))
    return make_loop(buzz + crackle[:len(t)] * 0.5, 1.0, 0.5)


@effect("laser_loop", loop=True)
def laser_loop(r):
    # whole cycles of both tones in one second so the loop needs no fade
    t = t_axis(1.0)
    return (np.sin(2 * np.pi * 180 * t) + 0.6 * np.sin(2 * np.pi * 183 * t) + 0.2 * np.sin(2 * np.pi * 720 * t)) * 0.25


@effect("hazard_electric")
def hazard_electric(r):
    out = band(noise(0.5, r), 1500, 9000) * exp_decay(int(0.5 * RATE), 0.12) * 0.3
    for _ in range(14):
        out = place(out, click(r, 0.004, 3000, 12000) * r.uniform(0.3, 1.0), r.uniform(0, 0.35))
    buzz = sum(np.sin(2 * np.pi * 120 * k * t_axis(0.5)) / k for k in range(1, 9, 2))
    return out + buzz * exp_decay(int(0.5 * RATE), 0.1) * 0.25


@effect("hazard_tar")
def hazard_tar(r):
    out = lowpass(noise(0.6, r), 400) * exp_decay(int(0.6 * RATE), 0.15) * 0.7
    for _ in range(4):
        f = r.uniform(120, 260)
        out = place(out, sweep(f, f * 0.6, 0.12) * exp_decay(int(0.12 * RATE), 0.05) * 0.4, r.uniform(0, 0.4))
    return out


@effect("hazard_fire")
def hazard_fire(r):
    n = int(0.7 * RATE)
    roar = band(noise(0.7, r), 200, 2500) * env(n, 0.03, 0.5, 0.2, 0.15) * 0.7
    crackle = np.zeros(n)
    for _ in range(12):
        crackle = place(crackle, click(r, 0.003, 2000, 8000) * r.uniform(0.2, 0.7), r.uniform(0, 0.6))
    return roar + crackle[:n]


@effect("laser_warmup")
def laser_warmup(r):
    rise = sweep(180, 900, 0.8, "saw") * env(int(0.8 * RATE), 0.05, 0.6, 0.6, 0.15)
    return lowpass(rise, 3000) * 0.35 + band(noise(0.8, r), 3000, 9000) * env(int(0.8 * RATE), 0.3, 0.4, 0.5, 0.1) * 0.1


# ---- the boss ----

@effect("quake")
def quake(r):
    rumble = lowpass(noise(1.8, r), 140) * env(int(1.8 * RATE), 0.2, 1.4, 0.0, 0.3)
    return normalise(rumble) * 0.8 + band(noise(1.8, r), 200, 1500) * env(int(1.8 * RATE), 0.2, 1.4, 0, 0.3) * 0.15


@effect("boss_hit")
def boss_hit(r):
    return bell(220, 0.9, partials=(1.0, 2.1, 3.9, 6.3), tau=0.35) * 0.5 + band(noise(0.9, r), 100, 4000) * exp_decay(int(0.9 * RATE), 0.06) * 0.7


@effect("boss_defeated")
def boss_defeated(r):
    out = silence(0.1)
    for k in range(5):
        boom = lowpass(noise(1.2, r), 700 + 200 * k) * exp_decay(int(1.2 * RATE), 0.25)
        out = place(out, boom * (0.5 + 0.1 * k), k * 0.35)
    return place(out, sweep(600, 40, 2.5, "saw") * env(int(2.5 * RATE), 0.01, 2.4, 0, 0.1) * 0.2, 0.0)


@effect("boss_swoop")
def boss_swoop(r):
    n = noise(0.9, r)
    whoosh = band(n, 150, 3000) * np.sin(np.linspace(0, np.pi, len(n))) ** 3
    jet = sweep(220, 110, 0.9, "saw") * env(len(n), 0.1, 0.6, 0.3, 0.2) * 0.15
    return whoosh * 0.8 + lowpass(jet, 1200)


# ---- the menus ----

@effect("ui_select")
def ui_select(r):
    return lowpass(tone(1320, 0.05, "square"), 5000) * env(int(0.05 * RATE), 0.002, 0.045, 0, 0.01) * 0.25


@effect("ui_submit")
def ui_submit(r):
    return blips([880, 1320], 0.06, "square", 0.08, 5000) * 0.35


@effect("ui_back")
def ui_back(r):
    return blips([880, 587], 0.06, "square", 0.08, 5000) * 0.35


@effect("ui_pause")
def ui_pause(r):
    return blips([784, 523], 0.07, "triangle", 0.1) * 0.5


@effect("ui_unlock")
def ui_unlock(r):
    out = silence(0.1)
    for k, f in enumerate([784, 988, 1175, 1568, 1976]):
        out = place(out, bell(f, 0.6, tau=0.25) * 0.25, k * 0.06)
    return out


# ---- ambiences: one per world and the hub, 24 s loops ----

AMBIENCE_SECONDS = 24.0


def ambience(world, r):
    total = AMBIENCE_SECONDS + 2.0
    t = t_axis(total)
    n = len(t)
    out = np.zeros(n)
    if world == "factory":
        out += lowpass(noise(total, r), 250) * 0.5
        out += lowpass(tone(50, total, "saw"), 300) * 0.08
        for _ in range(18):  # distant machine clanks
            out = place(out, bell(r.uniform(300, 700), 0.8, tau=0.2) * r.uniform(0.05, 0.15), r.uniform(0, total - 1))
        out += band(noise(total, r), 1000, 3000) * (0.5 + 0.5 * np.sin(2 * np.pi * 0.5 * t)) ** 4 * 0.06  # steam
    elif world == "foundry":
        out += lowpass(noise(total, r), 180) * 0.8  # furnace roar
        out += band(noise(total, r), 200, 800) * (0.6 + 0.4 * np.sin(2 * np.pi * 0.13 * t)) * 0.3
        for _ in range(60):  # crackling fire
            out = place(out, click(r, 0.006, 1500, 8000) * r.uniform(0.05, 0.3), r.uniform(0, total - 0.1))
    elif world == "refinery":
        out += lowpass(noise(total, r), 400) * 0.3
        out += lowpass(tone(98, total, "saw") + tone(98.7, total, "saw"), 500) * 0.06  # pumps
        for _ in range(40):  # drips
            f = r.uniform(900, 1600)
            out = place(out, sweep(f, f * 1.8, 0.04) * exp_decay(int(0.04 * RATE), 0.012) * r.uniform(0.1, 0.25), r.uniform(0, total - 0.1))
    elif world == "harbour":
        waves = band(noise(total, r), 100, 1500) * (0.5 + 0.5 * np.sin(2 * np.pi * t / 6.5)) ** 2
        out += waves * 0.7
        for _ in range(6):  # gulls far off
            g = sweep(1500, 1100, 0.35, "triangle") * env(int(0.35 * RATE), 0.05, 0.3, 0, 0.05) * 0.05
            out = place(out, lowpass(g, 3000), r.uniform(0, total - 1))
        for _ in range(4):  # creaking ropes and hulls
            c = lowpass(sweep(180, 240, 0.6, "saw"), 800) * env(int(0.6 * RATE), 0.1, 0.5, 0, 0.1) * 0.05
            out = place(out, c, r.uniform(0, total - 1))
    elif world == "citadel":
        out += band(noise(total, r), 200, 1200) * (0.6 + 0.4 * np.sin(2 * np.pi * t / 8.0)) * 0.4  # wind on towers
        out += (tone(55, total) + 0.5 * tone(82.5, total)) * 0.08  # the fortress's hum
        out += highpass(noise(total, r), 6000) * 0.02  # neon buzz
    elif world == "hub":
        out += lowpass(noise(total, r), 300) * 0.25
        out += (tone(110, total) + tone(165, total)) * (0.5 + 0.5 * np.sin(2 * np.pi * t / 12)) * 0.03
        for _ in range(8):
            out = place(out, bell(r.uniform(900, 1400), 1.2, tau=0.5) * 0.03, r.uniform(0, total - 1.5))
    else:
        raise ValueError(world)
    return make_loop(out[:n], AMBIENCE_SECONDS, 1.5)


AMBIENCES = ["factory", "foundry", "refinery", "harbour", "citadel", "hub"]
