#!/usr/bin/env python3
"""Measures the levels of the game's sound as the engine mixes it: loads the
engine library, plays the game's tune and samples through SDL's disk audio
driver, and prints the music's RMS and peak, its middle and side levels, a shot's level over its first
100 ms against the music, the busiest fight's peak and clipped samples, and
how fast the disk driver writes against the wall clock.
    measure-mix.py GAME_DIR [SECONDS] [RAW_OUTPUT]
GAME_DIR holds Velmorine.dll and data/sound/; SECONDS of music are measured
(20 by default); the raw mix (16-bit stereo, 44.1 kHz) is kept in RAW_OUTPUT
when given, for `sox -t raw -r 44100 -e signed -b 16 -c 2 RAW out.wav`."""

import ctypes
import math
import os
import struct
import sys
import tempfile
import time

RATE = 44100
FULL_SCALE = 32768
VOICE_GAIN = 0.5  # each sample plays at half its level in the mix


def dbfs(level):
    return 20 * math.log10(max(level, 1e-9) / FULL_SCALE)


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0


def frames_written(path):
    return os.path.getsize(path) // 4 if os.path.exists(path) else 0


def wait_for(path, frames, timeout=120):
    deadline = time.monotonic() + timeout
    while frames_written(path) < frames:
        if time.monotonic() > deadline:
            raise RuntimeError(f"the disk driver wrote {frames_written(path)} of {frames} frames")
        time.sleep(0.01)


def channels(path):
    """The left and the right channel of the raw mix."""
    with open(path, "rb") as f:
        data = f.read()
    both = struct.unpack(f"<{len(data) // 4 * 2}h", data[:len(data) // 4 * 4])
    return list(both[0::2]), list(both[1::2])


def left_channel(path):
    return channels(path)[0]


def wav_samples(path):
    """The rate and the left channel of a 16-bit PCM WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    at, channels, rate = 12, 1, RATE
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            channels, rate = struct.unpack("<HI", body[2:8])
        elif kind == b"data":
            return rate, list(struct.unpack(f"<{len(body) // 2}h", body[:len(body) // 2 * 2]))[0::channels]
        at += 8 + size + (size & 1)
    return rate, []


def load_engine(game_dir, raw):
    os.environ["SDL_AUDIODRIVER"] = "disk"
    os.environ["SDL_DISKAUDIOFILE"] = raw
    os.environ.pop("VELMORINE_HEADLESS", None)
    engine = ctypes.CDLL(os.path.join(game_dir, "Velmorine.dll"))
    engine.LoadSample.restype = ctypes.c_uint32
    engine.LoadSample.argtypes = (ctypes.c_char_p, ctypes.c_int32, ctypes.c_int32)
    engine.PlaySample.argtypes = (ctypes.c_uint32,)
    engine.PlayMusic.argtypes = (ctypes.c_char_p, ctypes.c_int32)
    engine.DirectSoundInit.restype = ctypes.c_uint8
    return engine


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    game_dir, seconds = argv[1], float(argv[2]) if len(argv) > 2 else 20.0
    sounds = os.path.join(game_dir, "data", "sound")
    folder = tempfile.mkdtemp(prefix="measure-mix-")
    raw = argv[3] if len(argv) > 3 else os.path.join(folder, "mix.raw")
    engine = load_engine(game_dir, raw)
    if not engine.DirectSoundInit():
        print("no sound device", file=sys.stderr)
        return 1
    sample = {name: engine.LoadSample(os.path.join(sounds, name).encode(), 0, 0)
              for name in ("fire.wav", "CACODIE.wav", "FireDie.wav", "ranenie.wav", "CACOATAC.wav")}
    start_frames, start_clock = frames_written(raw), time.monotonic()
    engine.PlayMusic(os.path.join(sounds, "music.mid").encode(), 1)
    # A second for the tune to start, then the music alone.
    music_from = start_frames + RATE
    music_to = music_from + int(seconds * RATE)
    wait_for(raw, music_to)
    shot_at = frames_written(raw)
    engine.PlaySample(sample["fire.wav"])
    wait_for(raw, shot_at + int(1.5 * RATE))
    # The busiest fight: shots, deaths, bursts and the hurt sound at once.
    busy_at = frames_written(raw)
    for name in ("fire.wav", "fire.wav", "CACODIE.wav", "CACODIE.wav", "CACODIE.wav",
                 "FireDie.wav", "FireDie.wav", "ranenie.wav", "CACOATAC.wav"):
        engine.PlaySample(sample[name])
    wait_for(raw, busy_at + int(1.5 * RATE))
    end_frames, end_clock = frames_written(raw), time.monotonic()
    engine.StopMusic()
    time.sleep(0.2)
    mix, right = channels(raw)

    music = mix[music_from:music_to]
    middle = [(l + r) / 2 for l, r in zip(music, right[music_from:music_to])]
    side = [(l - r) / 2 for l, r in zip(music, right[music_from:music_to])]
    tenth = RATE // 10
    windows = [rms(music[i:i + tenth]) for i in range(0, len(music) - tenth + 1, tenth)]
    shot_rate, shot = wav_samples(os.path.join(sounds, "fire.wav"))
    shot = [VOICE_GAIN * v for v in shot[:shot_rate // 10]]
    # The shot starts within a device buffer of being played: find its onset.
    onset = next((i for i in range(shot_at, shot_at + 4096) if abs(mix[i]) > 0.5 * max(map(abs, shot))),
                 shot_at)
    busy = mix[busy_at:busy_at + int(1.5 * RATE)]
    print(f"music over {seconds:.0f} s: rms {dbfs(rms(music)):.1f} dBFS, peak {dbfs(max(map(abs, music))):.1f} dBFS, "
          f"loudest 100 ms {dbfs(max(windows)):.1f} dBFS")
    print(f"music's width: middle {dbfs(rms(middle)):.1f} dBFS, side {dbfs(rms(side)):.1f} dBFS "
          f"(side {20 * math.log10(max(rms(side), 1e-9) / max(rms(middle), 1e-9)):+.1f} dB against the middle)")
    print(f"shot over its first 100 ms: {dbfs(rms(shot)):.1f} dBFS alone, "
          f"{rms(shot) and 20 * math.log10(rms(shot) / rms(music)):.1f} dB above the music's rms, "
          f"{20 * math.log10(rms(shot) / max(windows)):.1f} dB above its loudest 100 ms; "
          f"the mix there {dbfs(rms(mix[onset:onset + tenth])):.1f} dBFS")
    print(f"busiest fight: peak {dbfs(max(map(abs, busy))):.2f} dBFS ({max(map(abs, busy))}), "
          f"{sum(1 for v in busy if abs(v) >= 32767)} samples at full scale")
    speed = (end_frames - start_frames) / RATE / (end_clock - start_clock)
    print(f"disk driver: {(end_frames - start_frames) / RATE:.2f} s of sound in "
          f"{end_clock - start_clock:.2f} s, {100 * speed:.1f} % of real time")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
