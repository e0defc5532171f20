#!/usr/bin/python3
"""Makes all of the game's sound (content/audio/*.ogg and bank.json) from code, so no audio is
copied in: effects and ambiences are synthesised (effects.py), the music is composed as MIDI
(music.py) and played through fluidsynth with the General MIDI sound font.

Needs Debian's python3-numpy, fluidsynth, fluid-soundfont-gm and vorbis-tools; the build and the
tests use only the committed files. Run: /usr/bin/python3 tools/audio/make_sounds.py
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import effects  # noqa: E402
import music  # noqa: E402
from synth import RATE, fade_edges, normalise  # noqa: E402

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio"))
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Event path -> (sound, bus, volume, fade-out); loops come from the sound.
EFFECT_EVENTS = {
    "event:/Character/Grapple/Fire": "hook_throw",
    "event:/Character/Grapple/Flight": "hook_flight",
    "event:/Character/Grapple/Attach": "hook_attach",
    "event:/Character/Grapple/Bounce": "hook_bounce",
    "event:/Character/Grapple/Detach": "hook_detach",
    "event:/Character/Footstep/Dirt": "step_dirt",
    "event:/Character/Footstep/Grass": "step_grass",
    "event:/Character/Footstep/Leaves": "step_leaves",
    "event:/Character/Footstep/Stone": "step_stone",
    "event:/Character/Footstep/Metal": "step_metal",
    "event:/Character/Footstep/Water": "step_water",
    "event:/Character/Jump": "jump",
    "event:/Character/Land": "land",
    "event:/Character/Run": "run_loop",
    "event:/Character/Slide": "slide_loop",
    "event:/Character/Hurt": "hurt",
    "event:/Character/Death": "death",
    "event:/Bots/Freed": "bot_freed",
    "event:/Bots/Following": "bot_following",
    "event:/Bots/Banked": "bot_banked",
    "event:/Bots/Call": "bot_call",
    "event:/Props/Collect": "collect",
    "event:/Props/Checkpoint": "checkpoint",
    "event:/Props/Exit": "exit",
    "event:/Props/HiddenObjectReveal": "reveal",
    "event:/Props/Switch": "switch",
    "event:/Props/Door": "door",
    "event:/Props/Elevator": "elevator",
    "event:/Props/ElevatorArrive": "elevator_arrive",
    "event:/Hazards/Hit": "hazard_hit",
    "event:/Hazards/Spikes": "hazard_spikes",
    "event:/Hazards/Magma": "hazard_magma",
    "event:/Hazards/Acid": "hazard_acid",
    "event:/Hazards/Crusher": "hazard_crusher",
    "event:/Hazards/Mine": "hazard_mine",
    "event:/Hazards/ElectricLoop": "electric_loop",
    "event:/Hazards/LaserLoop": "laser_loop",
    "event:/Hazards/LaserWarmup": "laser_warmup",
    "event:/Hazards/Electric": "hazard_electric",
    "event:/Hazards/Tar": "hazard_tar",
    "event:/Hazards/Fire": "hazard_fire",
    "event:/Boss/Quake": "quake",
    "event:/Boss/Hit": "boss_hit",
    "event:/Boss/Defeated": "boss_defeated",
    "event:/Boss/Swoop": "boss_swoop",
    "event:/UI/Button onSelect": "ui_select",
    "event:/UI/Button onActivatePositive": "ui_submit",
    "event:/UI/Button onActivateNegative": "ui_back",
    "event:/UI/Pause": "ui_pause",
    "event:/Level Select/Level onUnlock": "ui_unlock",
}
UI_EVENTS = {"event:/UI/Button onSelect", "event:/UI/Button onActivatePositive", "event:/UI/Button onActivateNegative",
             "event:/UI/Pause", "event:/Level Select/Level onUnlock"}
# Placed events heard only near the camera: (full volume within, silent beyond) in units.
EVENT_DISTANCES = {
    "event:/Bots/Call": (5, 18),
}

# The footstep's "footstepType" is the ground's place in the hero's material table; each value
# has its own step.
FOOTSTEP_MATERIALS = ["dirt", "grass", "leaves", "stone", "metal", "water"]
EVENT_PARAMETERS = {
    "event:/Character/Run": {"MoveSpeed": {"min": 0, "max": 1, "default": 0}},
    "event:/Character/Slide": {"MoveSpeed": {"min": 0, "max": 1, "default": 0}},
}
AMBIENCE_EVENTS = {
    "event:/Ambience/Factory": "factory",
    "event:/Ambience/Foundry": "foundry",
    "event:/Ambience/Refinery": "refinery",
    "event:/Ambience/Harbour": "harbour",
    "event:/Ambience/Citadel": "citadel",
    "event:/Ambience/Hub": "hub",
}
MUSIC_EVENTS = {
    "event:/Music/Title": "title",
    "event:/Music/Hub": "hub",
    "event:/Music/Level": "world1",
    "event:/Music/World1": "world1",
    "event:/Music/World2": "world2",
    "event:/Music/World3": "world3",
    "event:/Music/World4": "world4",
    "event:/Music/World5": "world5",
    "event:/Music/Boss": "boss",
    "event:/Music/Credits": "credits",
}
CINEMATIC_EVENTS = {
    "event:/Music/Cinematic/Intro": "music_title_0",
    "event:/Music/Cinematic/Outro": "music_credits_0",
}


def to_pcm16(x):
    return (np.clip(x, -1.0, 1.0) * 32767).round().astype("<i2")


def write_wav(path, x, channels=1):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm16(x).tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == RATE and w.getsampwidth() == 2
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
        return data.reshape(-1, w.getnchannels())


def encode(wav_path, name, quality):
    out = os.path.join(OUT, name + ".ogg")
    subprocess.run(["oggenc", "-Q", "-s", "1", "-q", str(quality), "-o", out, wav_path], check=True)
    return out


def render_midi(midi_bytes, work, stem):
    # No chorus: its modulation runs free of the notes, so a second pass would not sound like
    # the first and the loop would jump. The reverb follows the notes and stays.
    mid = os.path.join(work, stem + ".mid")
    wav = os.path.join(work, stem + ".wav")
    with open(mid, "wb") as f:
        f.write(midi_bytes)
    subprocess.run(["fluidsynth", "-ni", "-q", "-C", "0", "-z", "64", "-g", "0.5", "-r", str(RATE), "-F", wav, SOUND_FONT, mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_wav(wav)


def make_effects(work):
    for name, fn in sorted(effects.EFFECTS.items()):
        x = fn(effects.rng_for(name))
        x = normalise(x, 0.8)
        path = os.path.join(work, name + ".wav")
        if name in effects.LOOPS:
            write_wav(path, x)
            encode(path, "sfx_" + name, 4)
        else:
            write_wav(path, fade_edges(x))
            encode(path, "sfx_" + name, 4)
    for world in effects.AMBIENCES:
        x = normalise(effects.ambience(world, effects.rng_for("amb" + world)), 0.6)
        path = os.path.join(work, "amb_" + world + ".wav")
        write_wav(path, x)
        encode(path, "ambience_" + world, 2)


def render_theme(name, work):
    """Every section of a theme, cut to one seamless pass and levelled together."""
    frames = music.loop_frames(name, RATE)
    count = music.THEMES[name]["sections"]
    parts = []
    for s in range(count):
        audio = render_midi(music.compose_twice(name, s), work, f"{name}_{s}")
        if len(audio) < 2 * frames:
            audio = np.concatenate([audio, np.zeros((2 * frames - len(audio), audio.shape[1]))])
        parts.append(audio[frames:2 * frames])
    gain = 0.85 / max(np.max(np.abs(p)) for p in parts)
    for s, p in enumerate(parts):
        path = os.path.join(work, f"{name}_{s}_loop.wav")
        write_wav(path, (p * gain).reshape(-1), channels=2)
        encode(path, f"music_{name}_{s}", 0)
    return name


def make_music(work):
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(lambda n: render_theme(n, work), music.THEMES))
    for i in range(8):
        audio = render_midi(music.sting(i), work, f"sting_{i}")
        audio = audio[: int(2.5 * RATE)]
        audio = audio * (0.8 / np.max(np.abs(audio)))
        fade = int(0.3 * RATE)
        audio[-fade:] *= np.linspace(1, 0, fade)[:, None]
        path = os.path.join(work, f"sting_{i}_cut.wav")
        write_wav(path, audio.reshape(-1), channels=2)
        encode(path, f"sting_bot_{i}", 2)


def sound_name(theme, section):
    # The first world's theme is the game's level music, under the name the level event has
    # always played.
    return f"music_level_{section}" if theme == "world1" else f"music_{theme}_{section}"


def bank():
    sounds, events = {}, {}
    for name in effects.EFFECTS:
        sounds["sfx_" + name] = {"file": f"sfx_{name}.ogg"}
    for world in effects.AMBIENCES:
        sounds["ambience_" + world] = {"file": f"ambience_{world}.ogg"}
    for name, theme in music.THEMES.items():
        for s in range(theme["sections"]):
            sounds[sound_name(name, s)] = {"file": f"music_{name}_{s}.ogg"}
    for i in range(8):
        sounds[f"sting_bot_{i}"] = {"file": f"sting_bot_{i}.ogg"}

    for path, theme in MUSIC_EVENTS.items():
        count = music.THEMES[theme]["sections"]
        e = {"bus": "bus:/Music", "fadeOut": 1.5}
        if count == 1:
            e.update({"sound": sound_name(theme, 0), "loop": True})
        else:
            e.update({"sectionParameter": "MusicLoop",
                      "sections": [{"sound": sound_name(theme, s), "loop": True} for s in range(count)]})
        events[path] = e
    for path, world in AMBIENCE_EVENTS.items():
        events[path] = {"bus": "bus:/Ambient", "sound": "ambience_" + world, "loop": True, "fadeOut": 1.0}
    for path, name in EFFECT_EVENTS.items():
        e = {"bus": "bus:/" if path in UI_EVENTS else "bus:/SFX", "sound": "sfx_" + name}
        if name in effects.LOOPS:
            e.update({"loop": True, "fadeOut": 0.15})
        if path in EVENT_PARAMETERS:
            e["parameters"] = EVENT_PARAMETERS[path]
        if path in EVENT_DISTANCES:
            e["minDistance"], e["maxDistance"] = EVENT_DISTANCES[path]
        events[path] = e
    events["event:/Character/Footstep"] = {
        "bus": "bus:/SFX",
        "parameters": {"footstepType": {"min": 0, "max": len(FOOTSTEP_MATERIALS) - 1, "default": 0}},
        "sectionParameter": "footstepType",
        "sections": [{"sound": "sfx_step_" + m} for m in FOOTSTEP_MATERIALS]}
    for i in range(8):
        events[f"event:/Music/Stings/RobotUnlock/Bot{i}"] = {"bus": "bus:/Music", "sound": f"sting_bot_{i}", "volume": 0.9}
    # The cut-scenes' soundtracks: the title's theme over the intro, the credits' opening over the outro.
    for path, sound in CINEMATIC_EVENTS.items():
        events[path] = {"bus": "bus:/Music", "fadeOut": 1.5, "sound": sound, "loop": True}
    return {
        "parameters": {
            "MusicLoop": {"min": 0, "max": 10, "default": 0, "seekSpeed": 2},
            "Loop": {"min": 0, "max": 10, "default": 0, "seekSpeed": 0},
        },
        "buses": ["bus:/SFX", "bus:/Music", "bus:/Ambient"],
        "vcas": {"vca:/Master": ["bus:/"], "vca:/Music": ["bus:/Music"], "vca:/SFX": ["bus:/SFX"]},
        "sounds": sounds,
        "events": events,
        # Paused: the music drops well back and the world's ambience nearly goes.
        "snapshots": {"snapshot:/GamePaused": {"fadeIn": 0.25, "fadeOut": 0.25,
                                               "buses": {"bus:/Music": 0.35, "bus:/Ambient": 0.3}}},
    }


def main():
    if sys.argv[1:] == ["--effects"]:  # the effects and the bank again, the music left as it is
        with tempfile.TemporaryDirectory() as work:
            make_effects(work)
        with open(os.path.join(OUT, "bank.json"), "w") as f:
            json.dump(bank(), f, indent=2)
            f.write("\n")
        return
    if sys.argv[1:] == ["--bank-only"]:  # the bank again, over the files already made
        with open(os.path.join(OUT, "bank.json"), "w") as f:
            json.dump(bank(), f, indent=2)
            f.write("\n")
        return
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".ogg") or f.endswith(".wav"):
            os.remove(os.path.join(OUT, f))
    with tempfile.TemporaryDirectory() as work:
        make_effects(work)
        make_music(work)
    with open(os.path.join(OUT, "bank.json"), "w") as f:
        json.dump(bank(), f, indent=2)
        f.write("\n")
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT))
    print(f"content/audio: {len(os.listdir(OUT))} files, {total / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
