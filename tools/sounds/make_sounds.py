#!/usr/bin/env python3
"""Writes the application's three short sound effects as 16-bit mono WAV files.

The sounds are synthesised here, so the repository holds no recorded audio of anyone else's:
  bubble_button.wav     a soft rising "bubble" for marking something done (about 0.12 s)
  goal_complete.wav     a bright three-note chime for a goal celebration (about 0.6 s)
  streak_milestone.wav  a four-note rising chime with a shimmer for a habit streak (about 0.8 s)

Usage: make_sounds.py [OUTPUT_DIR]   (default: app/assets/sounds beside this repository's tools/)
The output is deterministic: running it again gives the same bytes.
"""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def envelope(t, length, attack=0.005, release=0.06):
    """A short attack, an exponential body and a linear fade at the end, so no sound clicks."""
    if t < attack:
        return t / attack
    body = math.exp(-4.0 * (t - attack) / length)
    tail = min(1.0, (length - t) / release) if t > length - release else 1.0
    return body * max(tail, 0.0)


def tone(start_hz, end_hz, length, amplitude, harmonics=((1, 1.0), (2, 0.25), (3, 0.08))):
    samples = []
    phase = 0.0
    count = int(RATE * length)
    for n in range(count):
        t = n / RATE
        # The pitch glides exponentially from start to end.
        hz = start_hz * (end_hz / start_hz) ** (t / length)
        phase += 2.0 * math.pi * hz / RATE
        value = sum(weight * math.sin(k * phase) for k, weight in harmonics)
        samples.append(amplitude * envelope(t, length) * value)
    return samples


def mix(parts, total_length):
    """`parts`: (offset in seconds, samples). Sums them into one track."""
    track = [0.0] * int(RATE * total_length)
    for offset, samples in parts:
        first = int(RATE * offset)
        for i, value in enumerate(samples):
            if first + i < len(track):
                track[first + i] += value
    return track


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.89 / peak)  # leave headroom: about -1 dBFS at most
    frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def bubble():
    return mix([(0.0, tone(520.0, 980.0, 0.11, 0.8, ((1, 1.0), (2, 0.12))))], 0.12)


def goal_complete():
    notes = [(0.0, 659.25), (0.12, 830.61), (0.24, 987.77)]  # E5, G#5, B5
    parts = [(at, tone(hz, hz, 0.34, 0.55)) for at, hz in notes]
    return mix(parts, 0.6)


def streak_milestone():
    notes = [(0.0, 523.25), (0.1, 659.25), (0.2, 783.99), (0.3, 1046.5)]  # C5 E5 G5 C6
    parts = [(at, tone(hz, hz, 0.4, 0.5)) for at, hz in notes]
    # A soft shimmer an octave above the last note.
    parts.append((0.34, tone(2093.0, 2093.0, 0.42, 0.12, ((1, 1.0),))))
    return mix(parts, 0.8)


def main():
    here = Path(__file__).resolve().parent
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent.parent / "app" / "assets" / "sounds"
    target.mkdir(parents=True, exist_ok=True)
    for name, make in (("bubble_button.wav", bubble), ("goal_complete.wav", goal_complete),
                       ("streak_milestone.wav", streak_milestone)):
        write(target / name, make())
        print(target / name)


if __name__ == "__main__":
    main()
