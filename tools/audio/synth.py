"""Small synthesis kit for the game's effects and ambiences (mono float arrays at RATE)."""
import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def silence(seconds):
    return np.zeros(int(seconds * RATE))


def env(n, attack=0.005, decay=0.1, sustain=0.0, release=0.05):
    """Attack-decay-sustain-release over n samples; the release ends the sound."""
    out = np.zeros(n)
    a = max(1, int(attack * RATE))
    d = max(1, int(decay * RATE))
    r = max(1, int(release * RATE))
    i = 0
    seg = np.linspace(0, 1, a, endpoint=False)
    out[i:i + a] = seg[:max(0, min(a, n - i))]
    i += a
    seg = np.linspace(1, sustain, d, endpoint=False)
    out[i:i + d] = seg[:max(0, min(d, n - i))]
    i += d
    if i < n:
        out[i:] = sustain
    tail = min(r, n)
    out[n - tail:] *= np.linspace(1, 0, tail)
    return out


def exp_decay(n, tau):
    return np.exp(-np.arange(n) / (tau * RATE))


def sweep(f0, f1, seconds, shape="sine", curve="exp"):
    n = int(seconds * RATE)
    if curve == "exp" and f0 > 0 and f1 > 0:
        f = f0 * (f1 / f0) ** (np.arange(n) / max(1, n - 1))
    else:
        f = np.linspace(f0, f1, n)
    phase = np.cumsum(f) / RATE
    return wave(phase, shape)


def wave(phase, shape):
    p = phase % 1.0
    if shape == "sine":
        return np.sin(2 * np.pi * p)
    if shape == "square":
        return np.where(p < 0.5, 1.0, -1.0)
    if shape == "saw":
        return 2 * p - 1
    if shape == "triangle":
        return 4 * np.abs(p - 0.5) - 1
    raise ValueError(shape)


def tone(freq, seconds, shape="sine"):
    return wave(t_axis(seconds) * freq, shape)


def noise(seconds, rng):
    return rng.uniform(-1, 1, int(seconds * RATE))


def band(x, lo, hi):
    """Brick-wall band-pass through the FFT (good enough for noise colour)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    spec *= (f >= lo) & (f <= hi)
    return np.fft.irfft(spec, len(x))


def lowpass(x, hi):
    return band(x, 0, hi)


def highpass(x, lo):
    return band(x, lo, RATE / 2)


def bell(freq, seconds, partials=(1.0, 2.76, 5.40, 8.93), tau=0.3):
    """Inharmonic partials with faster decay up the series: struck metal."""
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for k, p in enumerate(partials):
        out += np.sin(2 * np.pi * freq * p * t) * np.exp(-t / (tau / (1 + k))) / (1 + k)
    return out


def place(base, x, at):
    """Adds x into base starting at 'at' seconds, growing base if needed."""
    i = int(at * RATE)
    if i + len(x) > len(base):
        base = np.concatenate([base, np.zeros(i + len(x) - len(base))])
    base[i:i + len(x)] += x
    return base


def normalise(x, peak=0.9):
    m = np.max(np.abs(x)) if len(x) else 0
    return x if m == 0 else x * (peak / m)


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    a = min(len(x), max(1, int(fade_in * RATE)))
    b = min(len(x), max(1, int(fade_out * RATE)))
    x = x.copy()
    x[:a] *= np.linspace(0, 1, a)
    x[len(x) - b:] *= np.linspace(1, 0, b)
    return x


def make_loop(x, seconds, overlap=0.5):
    """Cuts x (longer than seconds + overlap) to a seamless loop of 'seconds': the part after the
    loop end is faded into the start, so the last sample runs on into the first."""
    n = int(seconds * RATE)
    f = int(overlap * RATE)
    assert len(x) >= n + f
    out = x[:n].copy()
    ramp = np.linspace(0, 1, f)
    out[:f] = x[:f] * np.sqrt(ramp) + x[n:n + f] * np.sqrt(1 - ramp)
    return out
