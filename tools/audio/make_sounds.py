#!/usr/bin/env python3
"""Makes the game's sound files (content/audio/*.wav) from code, so no audio is copied in.

Music is built in layers: each section of a music event adds a voice to the one before, so a
higher "MusicLoop" section sounds busier. Everything is 16-bit mono PCM at a low rate to keep
the content small. Run from anywhere: python3 tools/audio/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 11025
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio")


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def tone(freq, seconds, shape="sine", volume=0.3, attack=0.01, release=0.08):
    out = []
    frames = int(seconds * RATE)
    phase = 0.0
    for i in range(frames):
        phase = (phase + freq / RATE) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        else:
            v = 4.0 * abs(phase - 0.5) - 1.0
        t = i / RATE
        env = min(1.0, t / attack if attack else 1.0, (seconds - t) / release if release else 1.0)
        out.append(v * max(0.0, env) * volume)
    return out


def sequence(notes, beat, shape, volume, total):
    """Notes (MIDI numbers or None for a rest) one per beat, repeated to fill total seconds."""
    out = [0.0] * int(total * RATE)
    at = 0
    i = 0
    while at < len(out):
        n = notes[i % len(notes)]
        if n is not None:
            for k, v in enumerate(tone(note(n), beat * 0.95, shape, volume)):
                if at + k < len(out):
                    out[at + k] += v
        at += int(beat * RATE)
        i += 1
    return out


def mix(*layers):
    length = max(len(l) for l in layers)
    return [sum(l[i] for l in layers if i < len(l)) for i in range(length)]


def noise(seconds, volume, smooth):
    rng = random.Random(7)
    out, last = [], 0.0
    for _ in range(int(seconds * RATE)):
        last += (rng.uniform(-1, 1) - last) * smooth
        out.append(last * volume)
    return out


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def music(name, root, beat, bars=8):
    total = beat * bars * 2
    bass = sequence([root - 24, None, root - 24, root - 17], beat, "triangle", 0.35, total)
    arp = sequence([root, root + 4, root + 7, root + 12, root + 7, root + 4], beat / 2, "square", 0.07, total)
    lead = sequence([root + 12, None, root + 16, root + 19, None, root + 14, root + 12, None], beat, "sine", 0.18, total)
    write(name + "_0", bass)
    write(name + "_1", mix(bass, arp))
    write(name + "_2", mix(bass, arp, lead))


def main():
    os.makedirs(OUT, exist_ok=True)
    music("music_level", 60, 0.25)
    music("music_boss", 57, 0.2)
    write("music_title", mix(sequence([64, 67, 71, 67], 0.5, "sine", 0.2, 4.0),
                             sequence([40, None, 47, None], 0.5, "triangle", 0.3, 4.0)))
    write("music_hub", mix(sequence([62, 66, 69, 74, 69, 66], 0.33, "sine", 0.18, 4.0),
                           sequence([38, None, None, 45], 0.5, "triangle", 0.3, 4.0)))
    write("ambience_factory", mix(noise(3.0, 0.25, 0.05), tone(55.0, 3.0, "sine", 0.08, 0.2, 0.2)))
    write("sting_bot", mix(tone(note(72), 0.5, "square", 0.12), tone(note(79), 0.5, "sine", 0.2)))


if __name__ == "__main__":
    main()
