#!/usr/bin/env python3
"""How long the music falls silent where a looping track starts again, as the game hears it.

The track is played through SDL2_mixer itself (the library and decoder the game's audio engine
uses, with the game's output format: 44100 Hz, 16-bit, stereo), looping, into SDL's file-writing
audio driver, which runs as fast as it can. What the mixer hands to the device is captured for
two periods and more; the silence at the seam is the longest run of quiet frames (every channel
below -60 dBFS) that comes within 50 ms of the point where the second period begins.

    loop_gap.py FILE.mp3 ...    prints, for each file, its period and the silence at its seam
"""

import ctypes
import ctypes.util
import os
import sys
import tempfile
import threading
from array import array

RATE = 44100
CHANNELS = 2
AUDIO_S16SYS = 0x8010 if sys.byteorder == "little" else 0x9010
SDL_INIT_AUDIO = 0x10
SDL_AUDIO_PLAYING = 1
SDL_LOG_CATEGORY_AUDIO = 4
SDL_NUM_LOG_PRIORITIES = 7
# A frame is quiet when every channel stays within this many steps of zero (-60 dBFS).
QUIET = 33
# A run of quiet frames this close to the seam counts as the seam's silence.
NEAR_SEAM = 0.05

POSTMIX = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint8), ctypes.c_int)


class DecodeError(Exception):
    pass


def _library(name, soname):
    try:
        return ctypes.CDLL(soname)
    except OSError:
        found = ctypes.util.find_library(name)
        if not found:
            raise DecodeError(f"{soname} is not installed")
        return ctypes.CDLL(found)


class Mixer:
    """SDL2_mixer opened on the file-writing driver, at the game's output format. One at a time."""

    def __init__(self):
        # The driver writes what it plays to a file and, with no delay, runs as fast as it can.
        self._sink = tempfile.NamedTemporaryFile(prefix="loop-gap-", suffix=".raw")
        os.environ["SDL_AUDIODRIVER"] = "disk"
        os.environ["SDL_DISKAUDIOFILE"] = self._sink.name
        os.environ["SDL_DISKAUDIODELAY"] = "0"
        self.sdl = _library("SDL2-2.0", "libSDL2-2.0.so.0")
        self.mix = _library("SDL2_mixer-2.0", "libSDL2_mixer-2.0.so.0")
        self.sdl.SDL_GetError.restype = ctypes.c_char_p
        self.mix.Mix_LoadMUS.restype = ctypes.c_void_p
        self.mix.Mix_LoadMUS.argtypes = [ctypes.c_char_p]
        self.mix.Mix_FreeMusic.argtypes = [ctypes.c_void_p]
        self.mix.Mix_PlayMusic.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_MusicDuration.restype = ctypes.c_double
        self.mix.Mix_MusicDuration.argtypes = [ctypes.c_void_p]
        self.mix.Mix_SetPostMix.argtypes = [POSTMIX, ctypes.c_void_p]
        # The driver warns, at its highest level, that it writes to a file: that is the point.
        self.sdl.SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES)
        if self.sdl.SDL_Init(SDL_INIT_AUDIO) != 0:
            raise DecodeError("SDL_Init: " + self.error())
        if self.mix.Mix_OpenAudio(RATE, AUDIO_S16SYS, CHANNELS, 2048) != 0:
            message = self.error()
            self.sdl.SDL_Quit()
            raise DecodeError("Mix_OpenAudio: " + message)
        self.device = next((d for d in range(1, 8)
                            if self.sdl.SDL_GetAudioDeviceStatus(d) == SDL_AUDIO_PLAYING), None)
        if self.device is None:
            self.close()
            raise DecodeError("the mixer's audio device is not playing")
        self._lock = threading.Lock()
        self._captured = bytearray()
        self._wanted = 0
        self._full = threading.Event()
        self._postmix = POSTMIX(self._on_mix)  # kept alive as long as the mixer calls it
        self.mix.Mix_SetPostMix(self._postmix, None)

    def error(self):
        return (self.sdl.SDL_GetError() or b"").decode("utf-8", "replace")

    def _on_mix(self, _udata, stream, length):
        with self._lock:
            if len(self._captured) < self._wanted:
                self._captured += ctypes.string_at(stream, length)
                if len(self._captured) >= self._wanted:
                    self._full.set()

    def play_looping(self, path, periods):
        """(samples of one period, interleaved samples from the music's first frame on) of
        `path` played looping for at least `periods` periods."""
        music = self.mix.Mix_LoadMUS(os.fsencode(path))
        if not music:
            raise DecodeError(f"{path}: {self.error()}")
        try:
            period = round(self.mix.Mix_MusicDuration(music) * RATE)
            if period <= 0:
                raise DecodeError(f"{path}: the decoder reports no length")
            with self._lock:
                self._captured = bytearray()
                self._full.clear()
                self._wanted = 1 << 62
            # The device's lock keeps the mixer still while the music starts, so the music's
            # first frame is the first frame mixed after it.
            self.sdl.SDL_LockAudioDevice(self.device)
            try:
                with self._lock:
                    start = len(self._captured)
                    self._wanted = start + int(periods * period) * CHANNELS * 2
                if self.mix.Mix_PlayMusic(music, -1) != 0:
                    raise DecodeError(f"{path}: {self.error()}")
            finally:
                self.sdl.SDL_UnlockAudioDevice(self.device)
            if not self._full.wait(60):
                raise DecodeError(f"{path}: the mixer stopped before {periods} periods")
            self.mix.Mix_HaltMusic()
            with self._lock:
                data = bytes(self._captured[start:self._wanted])
        finally:
            self.mix.Mix_FreeMusic(music)
        samples = array("h")
        samples.frombytes(data)
        if sys.byteorder != "little":
            samples.byteswap()
        return period, samples

    def close(self):
        self.mix.Mix_SetPostMix(POSTMIX(0), None)
        self.mix.Mix_CloseAudio()
        self.sdl.SDL_Quit()
        self._sink.close()


def seam_silence(period, samples):
    """Seconds of the longest quiet run within NEAR_SEAM of the second period's first frame."""
    frames = len(samples) // CHANNELS

    def quiet(frame):
        base = frame * CHANNELS
        return all(-QUIET <= samples[base + c] <= QUIET for c in range(CHANNELS))

    near = round(NEAR_SEAM * RATE)
    frame, end_of_window = max(0, period - near), min(frames, period + near)
    longest = 0
    while frame < end_of_window:
        if not quiet(frame):
            frame += 1
            continue
        first = frame
        while first > 0 and quiet(first - 1):
            first -= 1
        while frame < frames and quiet(frame):
            frame += 1
        longest = max(longest, frame - first)
    return longest / RATE


def measure(paths):
    """{path: (period in seconds, silence at the seam in seconds)}."""
    mixer = Mixer()
    try:
        results = {}
        for path in paths:
            period, samples = mixer.play_looping(path, 2.2)
            results[path] = (period / RATE, seam_silence(period, samples))
        return results
    finally:
        mixer.close()


def main(argv):
    if not argv:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    try:
        results = measure(argv)
    except DecodeError as e:
        print(f"loop_gap: {e}", file=sys.stderr)
        return 1
    for path, (period, silence) in results.items():
        print(f"{os.path.basename(path)}: period {period:.3f} s, silence at the seam {silence * 1000:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
