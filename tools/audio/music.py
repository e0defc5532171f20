"""The game's music, composed here as MIDI: a theme per place in layered sections (each section
adds voices to the one below, the same length and harmony, so a section change under the
cross-fade keeps the tune), and the rising stings of the bot rescue."""
import math
import random
import struct

PPQ = 480

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
PHRYGIAN = [0, 1, 3, 5, 7, 8, 10]

KICK, SNARE, HAT, OPEN_HAT, CRASH, CLAP, TOM_LO, TOM_HI, WOOD, COWBELL, TAMB = 36, 38, 42, 46, 49, 39, 45, 50, 76, 56, 54

# Beats last whole hundredths of a second, so a beat is a whole number of samples at 44.1 kHz and
# a pass of the tune a whole number of the synthesiser's 64-sample blocks: the second pass then
# renders exactly like the first, sample for sample, which is what makes the loop seamless.
# name: beat in microseconds, root, scale, two 8-bar progressions (degrees), General MIDI programs, drum style
THEMES = {
    "title":    dict(beat=640000, root=50, scale=MAJOR, a=[0, 5, 3, 4, 0, 5, 1, 4], b=[3, 4, 5, 2, 3, 4, 0, 4],
                     pad=89, bass=33, arp=11, lead=81, counter=48, drums="soft", sections=1, full=3),
    "hub":      dict(beat=720000, root=53, scale=MAJOR, a=[0, 3, 5, 4, 0, 3, 1, 4], b=[5, 3, 0, 4, 5, 3, 1, 4],
                     pad=4, bass=32, arp=11, lead=73, counter=46, drums="soft", sections=1, full=3),
    "world1":   dict(beat=500000, root=52, scale=MINOR, a=[0, 0, 5, 6, 0, 0, 3, 4], b=[5, 6, 0, 4, 5, 3, 6, 4],
                     pad=90, bass=38, arp=7, lead=80, counter=62, drums="machine", sections=3),
    "world2":   dict(beat=580000, root=50, scale=PHRYGIAN, a=[0, 1, 0, 6, 0, 1, 5, 6], b=[5, 6, 0, 1, 3, 1, 6, 0],
                     pad=61, bass=34, arp=47, lead=30, counter=57, drums="heavy", sections=3),
    "world3":   dict(beat=540000, root=57, scale=MINOR, a=[0, 5, 0, 6, 0, 5, 3, 4], b=[3, 2, 5, 4, 3, 2, 6, 4],
                     pad=95, bass=35, arp=12, lead=84, counter=71, drums="machine", sections=3),
    "world4":   dict(beat=480000, root=55, scale=DORIAN, a=[0, 3, 0, 3, 6, 3, 0, 4], b=[3, 0, 6, 4, 3, 0, 6, 4],
                     pad=21, bass=32, arp=45, lead=78, counter=105, drums="shuffle", sections=3),
    "world5":   dict(beat=460000, root=48, scale=MINOR, a=[0, 5, 2, 6, 0, 5, 3, 4], b=[5, 3, 6, 4, 5, 3, 4, 4],
                     pad=50, bass=39, arp=81, lead=87, counter=52, drums="machine", sections=3),
    "boss":     dict(beat=420000, root=47, scale=MINOR, a=[0, 0, 5, 5, 3, 3, 4, 4], b=[0, 6, 5, 4, 0, 6, 1, 4],
                     pad=48, bass=39, arp=45, lead=61, counter=47, drums="heavy", sections=3),
    "credits":  dict(beat=600000, root=48, scale=MAJOR, a=[0, 4, 5, 3, 0, 4, 3, 4], b=[5, 2, 3, 0, 5, 2, 1, 4],
                     pad=49, bass=33, arp=0, lead=73, counter=60, drums="soft", sections=3),
}

CH_PAD, CH_BASS, CH_ARP, CH_LEAD, CH_COUNTER, CH_DRUMS = 0, 1, 2, 3, 4, 9


def bars_for(beat_us):
    """Whole 8-bar phrases, at least a minute."""
    bar = 4 * beat_us / 1e6
    return 8 * math.ceil(60.0 / (8 * bar))


def loop_frames(name, rate):
    beat_us = THEMES[name]["beat"]
    frames = bars_for(beat_us) * 4 * beat_us * rate // 1_000_000
    assert frames % 64 == 0 and bars_for(beat_us) * 4 * beat_us * rate % 1_000_000 == 0
    return frames


class Song:
    def __init__(self, beat_us):
        self.beat_us = beat_us
        self.events = []  # (tick, order, bytes)

    def note(self, ch, pitch, start_beats, length_beats, vel):
        if not 0 <= pitch <= 127:
            return
        a = int(round(start_beats * PPQ))
        b = int(round((start_beats + length_beats) * PPQ))
        self.events.append((a, 1, bytes([0x90 | ch, pitch, max(1, min(127, vel))])))
        self.events.append((b, 0, bytes([0x80 | ch, pitch, 0])))

    def program(self, ch, prog):
        self.events.append((0, -1, bytes([0xC0 | ch, prog])))

    def control(self, ch, cc, value):
        self.events.append((0, -1, bytes([0xB0 | ch, cc, value])))

    def midi(self):
        def vlq(n):
            out = [n & 0x7F]
            n >>= 7
            while n:
                out.append(0x80 | (n & 0x7F))
                n >>= 7
            return bytes(reversed(out))
        tempo = self.beat_us
        body = b"\x00\xFF\x51\x03" + tempo.to_bytes(3, "big")
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - last) + data
            last = tick
        body += b"\x00\xFF\x2F\x00"
        return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ) + b"MTrk" + struct.pack(">I", len(body)) + body)


def chord(theme, degree, octave=0):
    sc = theme["scale"]
    notes = []
    for k in (0, 2, 4):
        d = degree + k
        notes.append(theme["root"] + sc[d % 7] + 12 * (d // 7) + 12 * octave)
    return notes


def progression(theme, bars):
    prog = []
    while len(prog) < bars:
        prog += theme["a"] + theme["b"]
    return prog[:bars]


def melody(theme, prog, rng):
    """A four-bar motif over the chords, answered with a variation; phrases end on a chord root."""
    rhythms = [[1, 1, 1, 1], [1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [2, 1, 1], [0.5, 0.5, 0.5, 0.5, 2]]
    motif = [rng.choice(rhythms) for _ in range(4)]
    contour = [rng.choice([-2, -1, 0, 1, 2]) for _ in range(24)]
    notes = []
    prev = chord(theme, 0, 1)[0] + 12
    for bar, degree in enumerate(prog):
        pattern = motif[bar % 4]
        variation = (bar // 4) % 2 == 1
        tones = sorted(chord(theme, degree, 1) + [n + 12 for n in chord(theme, degree, 1)])
        beat = 0.0
        for i, length in enumerate(pattern):
            if bar % 8 == 7 and i == len(pattern) - 1:
                target = min(tones, key=lambda n: abs(n - prev) + (0 if (n - tones[0]) % 12 == 0 else 12))
            else:
                step = contour[(bar % 4) * 4 + i] * (-1 if variation and i % 2 else 1)
                target = min(tones, key=lambda n: abs(n - (prev + 2 * step)))
            if not (variation and i == 0 and rng.random() < 0.3):
                notes.append((bar * 4 + beat, length * 0.9, target))
            prev = target
            beat += length
    return notes


def compose(name, section):
    """One section of a theme: 0 is the sparsest; each higher one adds voices over the same tune."""
    theme = THEMES[name]
    level = theme.get("full", section)
    rng = random.Random(name)
    bars = bars_for(theme["beat"])
    prog = progression(theme, bars)
    tune = melody(theme, prog, rng)
    song = Song(theme["beat"])
    for ch, key in ((CH_PAD, "pad"), (CH_BASS, "bass"), (CH_ARP, "arp"), (CH_LEAD, "lead"), (CH_COUNTER, "counter")):
        song.program(ch, theme[key])
        song.control(ch, 91, 50)  # reverb send
    song.control(CH_PAD, 7, 80)
    song.control(CH_LEAD, 7, 100)
    song.control(CH_COUNTER, 7, 70)
    drums = theme["drums"]
    for bar, degree in enumerate(prog):
        at = bar * 4
        c = chord(theme, degree)
        for n in c:  # the pad: the chord held
            song.note(CH_PAD, n, at, 4, 58 if level == 0 else 50)
        root = theme["root"] + theme["scale"][degree % 7] - 12
        if level == 0:
            song.note(CH_BASS, root, at, 1.8, 84)
            song.note(CH_BASS, root, at + 2, 1.8, 78)
        else:
            for e in range(8):
                song.note(CH_BASS, root + (12 if e % 4 == 3 else 0), at + e * 0.5, 0.45, 92 if e % 2 == 0 else 76)
        if level >= 1:
            up = chord(theme, degree, 1)
            order = [up[0], up[1], up[2], up[1] + 12 - 12, up[0] + 12, up[2], up[1], up[2] - 12]
            for e in range(8):
                song.note(CH_ARP, order[e], at + e * 0.5, 0.4, 66)
        if level >= 2 and bar % 2 == 1:  # the counter-line answers every other bar
            song.note(CH_COUNTER, chord(theme, degree, 1)[2], at + 2, 2, 70)
        # drums
        if drums == "soft":
            if level >= 1:
                song.note(CH_DRUMS, KICK, at, 0.5, 70)
                song.note(CH_DRUMS, KICK, at + 2.5, 0.5, 60)
                song.note(CH_DRUMS, CLAP if level >= 2 else WOOD, at + 1, 0.5, 50)
                song.note(CH_DRUMS, CLAP if level >= 2 else WOOD, at + 3, 0.5, 50)
                for e in range(4):
                    song.note(CH_DRUMS, TAMB, at + e + 0.5, 0.25, 36)
        else:
            kick_beats = [0, 2] if level == 0 else ([0, 1, 2, 3] if drums == "machine" else [0, 0.75, 2, 2.5])
            if level == 0:
                kick_beats = [0, 2] if bar % 2 == 0 else [0]
            for b in kick_beats:
                song.note(CH_DRUMS, KICK, at + b, 0.25, 96)
            if level >= 1:
                for b in (1, 3):
                    song.note(CH_DRUMS, SNARE, at + b, 0.25, 88)
                hats = 8 if level == 1 else 16
                for e in range(hats):
                    swing = 0.08 if drums == "shuffle" and e % 2 == 1 else 0.0
                    song.note(CH_DRUMS, HAT, at + e * 4 / hats + swing, 0.1, 60 if e % 2 == 0 else 44)
                if drums == "machine":
                    song.note(CH_DRUMS, COWBELL, at + 3.5, 0.25, 40)
                if drums == "heavy" and bar % 4 == 3:
                    for k, b in enumerate((3.0, 3.25, 3.5, 3.75)):
                        song.note(CH_DRUMS, TOM_HI if k < 2 else TOM_LO, at + b, 0.25, 90)
            else:
                song.note(CH_DRUMS, WOOD if drums != "heavy" else TOM_LO, at + 3, 0.25, 50)
            if level >= 2 and bar % 8 == 0:
                song.note(CH_DRUMS, CRASH, at, 2, 80)
    if level >= 2:
        for start, length, pitch in tune:
            song.note(CH_LEAD, pitch, start, length, 92)
    return song, bars * 4


def compose_twice(name, section):
    """The section played twice over: rendered and cut to the second pass, its start already
    carries the first pass's reverb and release tails, so its end runs on into its start."""
    song, beats = compose(name, section)
    doubled = Song(song.beat_us)
    for tick, order, data in song.events:
        doubled.events.append((tick, order, data))
        if order >= 0:
            doubled.events.append((tick + beats * PPQ, order, data))
    return doubled.midi()


# The bot-rescue stings: eight rising notes of one phrase, one per bot freed in a level.
STING_NOTES = [72, 74, 76, 79, 81, 84, 86, 88]


def sting(index):
    song = Song(500000)
    song.program(0, 9)   # glockenspiel
    song.program(1, 88)  # a soft pad under it
    song.control(0, 91, 70)
    song.control(1, 91, 70)
    song.control(1, 7, 70)
    n = STING_NOTES[index]
    song.note(0, n, 0, 1.5, 100)
    song.note(0, n + 12, 0.02, 1.0, 50)
    song.note(1, n - 12, 0, 1.5, 60)
    if index == 7:  # the last bot closes the phrase on its chord
        for k in (n - 8, n - 5):
            song.note(0, k, 0.25, 1.5, 80)
    return song.midi()
