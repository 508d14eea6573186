#!/usr/bin/env python3
"""Makes every picture (PNG) and sound (MP3) the game loads, from tools/resources.manifest.

There is no original artwork: each picture is a clean drawing (a shape in its colour with a
darker outline, a colour emoji, or both) with at most a short caption, each sound a few
synthesized tones or a noise burst.

Manifest lines (fields separated by "|", "#" starts a comment line):

    NAME.png | WIDTHxHEIGHT | #RRGGBB[AA] | SHAPE | CAPTION [| center|label|none|ui]
    NAME.mp3 | effect|loop  | SECONDS     | RECIPE

The last picture field says what becomes of the caption: written in the middle (the default: a
button's own label, or the name of a thing in a question), written in the middle as the game
writes its button labels ("label": black, in the families the game's label font resolves to,
for a button whose label, price included, is part of its picture), not written (a drawing that
speaks for itself; the caption then only documents it), or "ui": an interface picture (a
background, frame, sheet, dialog box, or a button the game writes its own label on), which never
carries a caption. "\\n" in a caption breaks the line.

Emoji shapes draw the caption's emoji from the colour emoji font: "emoji" alone on a clear
ground, "SHAPE+emoji" over one of the plain shapes. A caption "60% 🦶" draws it at 60% of the
room it has, "left 🪙" at the left end of its room.

A sound recipe is a list of steps separated by ";", played one after the other:

    WAVE FREQ SECONDS [lowpass HZ] [highpass HZ]   WAVE: sine square triangle sawtooth pluck
                                                   FREQ: Hz, a note (C5, F#4, Bb3), a sweep A:B
    NOISE SECONDS [lowpass HZ] [highpass HZ]       NOISE: whitenoise pinknoise brownnoise
    rest SECONDS
    notes WAVE BEAT NOTE NOTE ...                  each note one beat, NOTE*K lasts K beats,
                                                   "-" rests one beat

The steps must add up to the declared length. A loop plays over and over, its last step running
straight into its first: it may neither start nor end with a rest, and it is encoded with a
gapless header so that the decoder adds no silence of its own where it starts again.

Only entries whose line or this generator changed since the last run are made again, so editing
one line is quick.

Colour emoji and labels in a list of families are laid out by Pango through pango-view, in a run
of their own, and ImageMagick lays the text it wrote over the drawing. ImageMagick's own Pango
coder is not used: at exit ImageMagick unloads its coders while a thread that Pango started to
read the fontconfig configuration may still run code in them, and the process then dies on a
signal after the picture was written, at random. Each file is made under a temporary name and
takes its final name only once it is whole (a picture: every PNG chunk and its CRC, and image
data of exactly the declared size). A step that fails, with a status or killed by a signal,
stops the run with the manifest line, the file and the cause.
"""

import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import threading
import zlib
from dataclasses import dataclass, field

CONVERT = "/usr/bin/convert"
PANGO_VIEW = "/usr/bin/pango-view"
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"

SHAPES = ("rect", "rounded", "circle", "ellipse", "figure", "arrow", "arrow-left", "arrow-up",
          "arrow-down", "bubble", "star", "grid", "board", "face", "bomb", "cup", "text", "die",
          "window", "water", "tape", "plug", "cloud", "beach", "birdfoot", "parking", "emoji")
# Shapes an emoji can stand on ("circle+emoji").
EMOJI_GROUNDS = ("rect", "rounded", "circle", "ellipse")
# Shapes whose caption is data for the drawing, never written.
DATA_CAPTIONS = ("board", "die", "parking")
PLACES = ("center", "label", "none", "ui")
# The families the game's label font "SentyMARUKO-Elementary" resolves to (resources/fonts.txt),
# for captions written as the game writes its labels: Latin first, the CJK font for the rest.
LABEL_FAMILIES = "Liberation Sans Narrow, WenQuanYi Micro Hei"
LABEL_COLOUR = "#000000"
WAVES = ("sine", "square", "triangle", "sawtooth", "pluck")
NOISES = ("whitenoise", "pinknoise", "brownnoise")
# Effects must stay short enough to fire several times a second; music loops long enough not to
# sound like a stutter, short enough to stay small.
SOUND_LENGTHS = {"effect": (0.1, 0.6), "loop": (4.0, 8.0)}
# Made beside an output file while it is made, and removed after: the synthesized samples an
# encoder reads, the text Pango laid out for a picture.
SAMPLES_SUFFIX = ".wav"
TEXT_SUFFIX = ".text.png"
SCRATCH_SUFFIXES = (SAMPLES_SUFFIX, TEXT_SUFFIX)
# An output file while it is made; left behind only when the generator itself was stopped.
PART_SUFFIX = ".part"
MAX_SIDE = 4096


@dataclass
class Picture:
    name: str
    width: int
    height: int
    colour: tuple  # r, g, b, a in 0..255
    shape: str
    caption: str
    place: str
    line: int
    source: str = ""


@dataclass
class Sound:
    name: str
    kind: str
    seconds: float
    steps: list = field(default_factory=list)  # (kind, seconds, detail) tuples
    line: int = 0
    source: str = ""


class ManifestError(Exception):
    pass


# --------------------------------------------------------------------------- manifest

NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMITONES = {"c": -9, "d": -7, "e": -5, "f": -4, "g": -2, "a": 0, "b": 2}


def note_frequency(token):
    """Hz for "440", "C5", "F#4" or "Bb3"; None when the token is neither."""
    try:
        value = float(token)
        return value if 0 < value <= 20000 else None
    except ValueError:
        pass
    m = NOTE_RE.match(token)
    if not m:
        return None
    letter, accidental, octave = m.groups()
    semis = SEMITONES[letter.lower()] + (1 if accidental == "#" else -1 if accidental == "b" else 0)
    semis += (int(octave) - 4) * 12
    return round(440.0 * 2 ** (semis / 12.0), 3)


def parse_seconds(token, what):
    try:
        value = float(token)
    except ValueError:
        raise ManifestError(f"{what} '{token}' is not a number")
    if not (0 < value <= 60) or math.isnan(value):
        raise ManifestError(f"{what} '{token}' is out of range")
    return value


def parse_filters(tokens):
    filters = []
    if len(tokens) % 2:
        raise ManifestError(f"filter '{' '.join(tokens)}' wants a name and a frequency")
    for name, hz in zip(tokens[::2], tokens[1::2]):
        if name not in ("lowpass", "highpass"):
            raise ManifestError(f"unknown filter '{name}'")
        freq = note_frequency(hz)
        if freq is None:
            raise ManifestError(f"bad filter frequency '{hz}'")
        filters.append((name, freq))
    return filters


def parse_recipe(text):
    """The steps of a sound recipe as (kind, seconds, detail) tuples."""
    steps = []
    for raw in text.split(";"):
        tokens = raw.split()
        if not tokens:
            raise ManifestError("empty step in recipe")
        head = tokens[0]
        if head == "rest":
            if len(tokens) != 2:
                raise ManifestError("'rest' wants one length")
            steps.append(("rest", parse_seconds(tokens[1], "rest length"), None))
        elif head in NOISES:
            if len(tokens) < 2:
                raise ManifestError(f"'{head}' wants a length")
            steps.append(("noise", parse_seconds(tokens[1], "noise length"),
                          (head, parse_filters(tokens[2:]))))
        elif head in WAVES:
            if len(tokens) < 3:
                raise ManifestError(f"'{head}' wants a frequency and a length")
            parts = tokens[1].split(":")
            freqs = [note_frequency(p) for p in parts]
            if len(parts) > 2 or None in freqs:
                raise ManifestError(f"bad frequency '{tokens[1]}'")
            steps.append(("tone", parse_seconds(tokens[2], "tone length"),
                          (head, freqs, parse_filters(tokens[3:]))))
        elif head == "notes":
            if len(tokens) < 4 or tokens[1] not in WAVES:
                raise ManifestError("'notes' wants a wave, a beat and at least one note")
            wave, beat = tokens[1], parse_seconds(tokens[2], "beat")
            for note in tokens[3:]:
                name, _, count = note.partition("*")
                beats = 1
                if count:
                    if not count.isdigit() or int(count) < 1:
                        raise ManifestError(f"bad note length '{note}'")
                    beats = int(count)
                if name == "-":
                    steps.append(("rest", beat * beats, None))
                    continue
                freq = note_frequency(name)
                if freq is None:
                    raise ManifestError(f"bad note '{name}'")
                steps.append(("tone", beat * beats, (wave, [freq], [])))
        else:
            raise ManifestError(f"unknown recipe step '{head}'")
    return steps


def parse_colour(token):
    m = re.fullmatch(r"#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?", token)
    if not m:
        raise ManifestError(f"colour '{token}' is not #RRGGBB or #RRGGBBAA")
    rgb = m.group(1)
    alpha = int(m.group(2), 16) if m.group(2) else 255
    return (int(rgb[0:2], 16), int(rgb[2:4], 16), int(rgb[4:6], 16), alpha)


def check_name(name):
    if not re.fullmatch(r"[^|\\:*?\"<>]+\.(png|mp3)", name):
        raise ManifestError(f"'{name}' is not a .png or .mp3 file name")
    parts = name.split("/")
    if name.startswith("/") or any(p in ("", ".", "..") for p in parts) or parts[-1].startswith("."):
        raise ManifestError(f"'{name}' must be a plain relative path")


def parse_picture(fields):
    if len(fields) not in (5, 6):
        raise ManifestError("a picture line has 5 or 6 fields: name | WxH | colour | shape | caption [| place]")
    name, size, colour, shape, caption = fields[:5]
    place = fields[5] if len(fields) == 6 else "center"
    m = re.fullmatch(r"(\d+)x(\d+)", size)
    if not m:
        raise ManifestError(f"size '{size}' is not WIDTHxHEIGHT")
    width, height = int(m.group(1)), int(m.group(2))
    if not (1 <= width <= MAX_SIDE and 1 <= height <= MAX_SIDE):
        raise ManifestError(f"size '{size}' is out of range")
    if shape not in SHAPES and not (shape.endswith("+emoji") and shape[:-6] in EMOJI_GROUNDS):
        raise ManifestError(f"unknown shape '{shape}' (one of {', '.join(SHAPES)})")
    if place not in PLACES:
        raise ManifestError(f"unknown caption place '{place}' (one of {', '.join(PLACES)})")
    if place == "ui" and (shape == "text" or is_emoji(shape)):
        raise ManifestError("an interface picture carries no caption, so it cannot be made of one")
    if place == "label" and (shape == "text" or is_emoji(shape) or shape in DATA_CAPTIONS):
        raise ManifestError(f"a '{shape}' picture cannot carry a label")
    caption = caption.replace("\\n", "\n")
    if not caption.strip():
        raise ManifestError("the caption is empty")
    if shape == "board":
        board_rows(caption)
    if shape == "die":
        die_pips(caption)
    if shape == "parking":
        parking_slots(caption)
    if is_emoji(shape):
        emoji_scale(caption)
    if caption.startswith("@") or "\\" in caption:
        raise ManifestError("a caption may not start with '@' nor hold a backslash")
    return Picture(name, width, height, parse_colour(colour), shape, caption, place, 0)


def parse_sound(fields):
    if len(fields) != 4:
        raise ManifestError("a sound line has 4 fields: name | effect|loop | seconds | recipe")
    name, kind, seconds, recipe = fields
    if kind not in SOUND_LENGTHS:
        raise ManifestError(f"sound kind '{kind}' is neither effect nor loop")
    length = parse_seconds(seconds, "length")
    low, high = SOUND_LENGTHS[kind]
    if not (low <= length <= high):
        raise ManifestError(f"a {kind} lasts {low} to {high} s, not {length}")
    steps = parse_recipe(recipe)
    if kind == "loop" and "rest" in (steps[0][0], steps[-1][0]):
        raise ManifestError("a loop may not start or end with a rest: the music would fall silent "
                            "each time it starts again")
    total = sum(s[1] for s in steps)
    if abs(total - length) > 0.005:
        raise ManifestError(f"the recipe lasts {total:.3f} s, the line says {length} s")
    return Sound(name, kind, length, steps, 0)


def parse_manifest(text):
    """Entries of a manifest text and the list of its errors ("line N: ...")."""
    entries, errors, seen = [], [], {}
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        try:
            check_name(fields[0])
            entry = parse_picture(fields) if fields[0].endswith(".png") else parse_sound(fields)
        except ManifestError as e:
            errors.append(f"line {number}: {fields[0]}: {e}")
            continue
        if entry.name in seen:
            errors.append(f"line {number}: {entry.name}: already on line {seen[entry.name]}")
            continue
        seen[entry.name] = number
        entry.line = number
        entry.source = line
        entries.append(entry)
    return entries, errors


def read_manifest(path):
    with open(path, encoding="utf-8") as f:
        return parse_manifest(f.read())


# --------------------------------------------------------------------------- pictures

def hex_colour(rgba):
    return "#%02x%02x%02x%02x" % rgba


def shade(rgba, factor):
    r, g, b, a = rgba
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)), a)


def luminance(rgba):
    r, g, b, _ = rgba
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0


def outline_colour(rgba):
    # Black on black would vanish: very dark shapes get a lighter rim instead.
    if luminance(rgba) < 0.12:
        return (110, 110, 110, max(rgba[3], 200))
    return shade(rgba, 0.55)


def text_colour(rgba):
    if rgba[3] < 128 or luminance(rgba) > 0.55:
        return "#222222"
    return "#ffffff"


def char_width(ch):
    """Width of one character in em, close enough to wrap captions in the CJK font."""
    if ch == " ":
        return 0.3
    if ord(ch) >= 0x2E80 or ch in "（）：，。！？":
        return 1.0
    return 0.58


def wrap(text, ems):
    lines = []
    for para in text.split("\n"):
        line, width = "", 0.0
        for ch in para:
            w = char_width(ch)
            if line and width + w > ems:
                lines.append(line.rstrip())
                line, width = "", 0.0
                if ch == " ":
                    continue
            line += ch
            width += w
        lines.append(line)
    return lines


def text_width(line):
    return sum(char_width(c) for c in line)


def balanced_wrap(text, ems):
    """Greedy wrapping, then evened out so that no line is left with a lone character."""
    lines = wrap(text, ems)
    if len(lines) > 1 and "\n" not in text:
        even = wrap(text, text_width(text) / len(lines) + 0.6)
        if len(even) == len(lines):
            return even
    return lines


# Words this short ("救生员", "路人") are not broken over two lines.
WHOLE_WORD = 4


def fit_caption(text, box_w, box_h, largest, smallest=8):
    """(pointsize, lines) of the largest caption that fits the box, or None."""
    whole = len(text) <= WHOLE_WORD and "\n" not in text
    for size in range(int(largest), smallest - 1, -1):
        lines = [text] if whole else balanced_wrap(text, box_w / size)
        widest = max(text_width(line) for line in lines) * size
        if widest <= box_w and len(lines) * size * 1.3 <= box_h:
            return size, lines
    return None


def polygon(points):
    return "polygon " + " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def star_points(cx, cy, rx, ry, spikes, inner):
    pts = []
    for i in range(spikes * 2):
        angle = math.pi * i / spikes - math.pi / 2
        k = 1.0 if i % 2 == 0 else inner
        pts.append((cx + rx * k * math.cos(angle), cy + ry * k * math.sin(angle)))
    return pts


ARROW = [(0.0, 0.32), (0.55, 0.32), (0.55, 0.0), (1.0, 0.5), (0.55, 1.0), (0.55, 0.68), (0.0, 0.68)]


def arrow_points(direction, x0, y0, x1, y1):
    w, h = x1 - x0, y1 - y0
    mapped = []
    for u, v in ARROW:
        if direction == "arrow":
            p = (u, v)
        elif direction == "arrow-left":
            p = (1 - u, v)
        elif direction == "arrow-down":
            p = (v, u)
        else:
            p = (v, 1 - u)
        mapped.append((x0 + p[0] * w, y0 + p[1] * h))
    return mapped


def board_rows(caption):
    """The marks of a "board" picture: rows split on "/", each a square's X, O or "." (empty)."""
    rows = caption.split("/")
    if len(rows) < 2 or any(len(r) != len(rows) or set(r) - set("XO.") for r in rows):
        raise ManifestError(f"a board's caption is N rows of N marks (X, O or .) split by '/', not '{caption}'")
    return rows


def die_pips(caption):
    """The pips of a "die" picture, whose caption is the number it shows."""
    if caption not in ("1", "2", "3", "4", "5", "6"):
        raise ManifestError(f"a die's caption is the number it shows, 1 to 6, not '{caption}'")
    return int(caption)


def parking_slots(caption):
    """The numbers painted on the slots of a "parking" picture, left to right; "?" is the slot
    the car stands on."""
    slots = caption.split()
    if len(slots) < 2 or caption.count("?") != 1 or any(len(t) > 3 for t in slots):
        raise ManifestError(f"a parking's caption is its slots' numbers split by blanks, one of them '?', not '{caption}'")
    return slots


def is_emoji(shape):
    return shape == "emoji" or shape.endswith("+emoji")


def draws_emoji(pic):
    return is_emoji(pic.shape) or pic.shape == "parking"


def needs_pango(pic):
    """Whether the picture's text is laid out by Pango: colour emoji, or a label in a list of
    families."""
    return draws_emoji(pic) or pic.place == "label"


def emoji_scale(caption):
    """(part of the room, to the left?, emoji text) of an emoji caption: "🐢", "60% 🦶" or
    "left 🪙" (at the left end of its room, leaving the rest free for text the game puts there)."""
    m = re.fullmatch(r"(?:(\d{1,3})% +)?(left +)?(\S.*)", caption)
    if m.group(1) and not 10 <= int(m.group(1)) <= 100:
        raise ManifestError(f"an emoji is drawn at 10% to 100% of its room, not {m.group(1)}%")
    return (int(m.group(1)) / 100.0 if m.group(1) else 1.0), bool(m.group(2)), m.group(3)


def wave_points(x0, x1, y, amplitude, period):
    """A polyline along a wave from x0 to x1 around height y."""
    steps = max(2, int((x1 - x0) / 4))
    return " ".join(f"{x0 + (x1 - x0) * k / steps:.1f},"
                    f"{y + amplitude * math.sin(2 * math.pi * (x1 - x0) * k / steps / period):.1f}"
                    for k in range(steps + 1))


# Where the one-eyed face has its eyes, from the picture's centre in parts of its size: high and
# wide, so that the empty socket lies where the game expects the missing eye.
FACE_EYE_DX, FACE_EYE_DY = 0.375, 0.393


def shape_drawing(pic, stroke):
    """(ImageMagick drawing arguments, caption box (cx, cy, w, h)) of a picture's shape."""
    W, H = pic.width, pic.height
    fill, dark = hex_colour(pic.colour), hex_colour(outline_colour(pic.colour))
    i = stroke / 2.0
    x0, y0, x1, y1 = i, i, W - 1 - i, H - 1 - i
    cx, cy = (W - 1) / 2.0, (H - 1) / 2.0
    pen = ["-fill", fill, "-stroke", dark, "-strokewidth", str(stroke)]
    margin = stroke + max(2, min(W, H) // 20)
    full_box = (cx, cy, W - 2 * margin, H - 2 * margin)
    shape = pic.shape[:-len("+emoji")] if pic.shape.endswith("+emoji") else pic.shape

    if shape == "rect":
        return pen + ["-draw", f"rectangle {x0},{y0} {x1},{y1}"], full_box
    if shape == "rounded":
        r = max(3, min(28, min(W, H) * 0.18))
        return pen + ["-draw", f"roundrectangle {x0},{y0} {x1},{y1} {r:.1f},{r:.1f}"], full_box
    if shape == "circle":
        r = min(W, H) / 2.0 - i - 0.5
        return pen + ["-draw", f"circle {cx},{cy} {cx + r:.1f},{cy}"], (cx, cy, 1.35 * r, 1.35 * r)
    if shape == "ellipse":
        rx, ry = W / 2.0 - i - 0.5, H / 2.0 - i - 0.5
        return (pen + ["-draw", f"ellipse {cx},{cy} {rx:.1f},{ry:.1f} 0,360"],
                (cx, cy, 1.35 * rx, 1.35 * ry))
    if shape == "star":
        rx, ry = W / 2.0 - i - 0.5, H / 2.0 - i - 0.5
        return (pen + ["-draw", polygon(star_points(cx, cy, rx, ry, 12, 0.72))],
                (cx, cy, 1.0 * rx, 1.0 * ry))
    if shape.startswith("arrow"):
        pts = arrow_points(shape, x0, y0, x1, y1)
        if shape in ("arrow", "arrow-left"):
            box = (cx, cy, (W - 2 * margin) * 0.9, H * 0.36 - stroke)
        else:
            box = (cx, cy, W * 0.36 - stroke, (H - 2 * margin) * 0.9)
        return pen + ["-draw", polygon(pts)], box
    if shape == "bubble":
        # One outline around the body and its tail, so no rim crosses the tail's root.
        yb = y0 + (y1 - y0) * 0.78
        r = max(3, min(28, min(W, H) * 0.15, (yb - y0) / 2))
        tl, tip, tr = W * 0.16, W * 0.10, W * 0.34
        path = (f"M {x0 + r:.1f},{y0:.1f} L {x1 - r:.1f},{y0:.1f} A {r:.1f},{r:.1f} 0 0,1 {x1:.1f},{y0 + r:.1f} "
                f"L {x1:.1f},{yb - r:.1f} A {r:.1f},{r:.1f} 0 0,1 {x1 - r:.1f},{yb:.1f} "
                f"L {tr:.1f},{yb:.1f} L {tip:.1f},{y1:.1f} L {tl:.1f},{yb:.1f} "
                f"L {x0 + r:.1f},{yb:.1f} A {r:.1f},{r:.1f} 0 0,1 {x0:.1f},{yb - r:.1f} "
                f"L {x0:.1f},{y0 + r:.1f} A {r:.1f},{r:.1f} 0 0,1 {x0 + r:.1f},{y0:.1f} Z")
        return pen + ["-draw", f"path '{path}'"], (cx, (y0 + yb) / 2, W - 2 * margin, yb - y0 - 2 * margin)
    if shape == "figure":
        skin, skin_dark = "#ffe0bdff", hex_colour(shade((255, 224, 189, 255), 0.6))
        legs = hex_colour(shade(pic.colour, 0.75))
        hr = max(2.0, min(W * 0.40, H * 0.16))
        head_cy = y0 + hr
        top = head_cy + hr + max(1, stroke)
        bx0, bx1, by1 = W * 0.2, W * 0.8, H * 0.72
        arm_w = max(2.0, W * 0.13)
        leg_w = max(2.0, W * 0.17)
        args = (["-stroke", dark, "-strokewidth", str(stroke), "-fill", legs,
                 "-draw", f"rectangle {W * 0.5 - leg_w - 1:.1f},{by1 - 2:.1f} {W * 0.5 - 1:.1f},{y1:.1f}",
                 "-draw", f"rectangle {W * 0.5 + 1:.1f},{by1 - 2:.1f} {W * 0.5 + leg_w + 1:.1f},{y1:.1f}",
                 "-fill", fill,
                 "-draw", f"rectangle {max(x0, bx0 - arm_w):.1f},{top + 2:.1f} {bx0:.1f},{H * 0.56:.1f}",
                 "-draw", f"rectangle {bx1:.1f},{top + 2:.1f} {min(x1, bx1 + arm_w):.1f},{H * 0.56:.1f}",
                 "-draw", f"roundrectangle {bx0:.1f},{top:.1f} {bx1:.1f},{by1:.1f} 6,6",
                 "-fill", skin, "-stroke", skin_dark,
                 "-draw", f"circle {cx},{head_cy:.1f} {cx + hr - 0.5:.1f},{head_cy:.1f}"])
        return args, (cx, (top + by1) / 2, bx1 - bx0 - 2 * margin, by1 - top - 2 * margin)
    if shape == "grid":
        t = max(4.0, min(W, H) / 30.0)
        args = list(pen)
        for k in (1, 2):
            x, y = W * k / 3.0, H * k / 3.0
            args += ["-draw", f"rectangle {x - t / 2:.1f},{y0} {x + t / 2:.1f},{y1}",
                     "-draw", f"rectangle {x0},{y - t / 2:.1f} {x1},{y + t / 2:.1f}"]
        return args, (cx, cy, W / 3.0 - 2 * t, H / 3.0 - 2 * t)
    if shape == "board":
        # A noughts-and-crosses grid with its marks; the caption gives the marks, row by row from
        # the top, and is not written on the picture.
        rows = board_rows(pic.caption)
        n = len(rows)
        t = max(4.0, min(W, H) / 30.0)
        args = list(pen)
        for k in range(1, n):
            x, y = W * k / n, H * k / n
            args += ["-draw", f"rectangle {x - t / 2:.1f},{y0} {x + t / 2:.1f},{y1}",
                     "-draw", f"rectangle {x0},{y - t / 2:.1f} {x1},{y + t / 2:.1f}"]
        cw, ch = W / n, H / n
        r = min(cw, ch) * 0.3
        for row, marks in enumerate(rows):
            for col, mark in enumerate(marks):
                mx, my = cw * (col + 0.5), ch * (row + 0.5)
                if mark == "X":
                    args += ["-fill", "none", "-stroke", "#222222", "-strokewidth", f"{t * 1.6:.1f}",
                             "-draw", f"line {mx - r:.1f},{my - r:.1f} {mx + r:.1f},{my + r:.1f}",
                             "-draw", f"line {mx - r:.1f},{my + r:.1f} {mx + r:.1f},{my - r:.1f}"]
                elif mark == "O":
                    args += ["-fill", "none", "-stroke", "#C62828", "-strokewidth", f"{t * 1.4:.1f}",
                             "-draw", f"circle {mx:.1f},{my:.1f} {mx + r:.1f},{my:.1f}"]
        return args, (cx, cy, cw - 2 * t, ch - 2 * t)
    if shape == "face":
        # A square cartoon head: one eye open, the other an empty socket, a mouth below.
        rad = max(3, min(40, min(W, H) * 0.18))
        er = max(3.0, min(W, H) * 0.075)
        ey = cy - FACE_EYE_DY * H
        left, right = cx - FACE_EYE_DX * W, cx + FACE_EYE_DX * W
        socket = hex_colour(shade(pic.colour, 0.45))
        args = pen + ["-draw", f"roundrectangle {x0},{y0} {x1},{y1} {rad:.1f},{rad:.1f}",
                      "-fill", "#ffffff", "-stroke", dark, "-strokewidth", str(stroke),
                      "-draw", f"circle {right:.1f},{ey:.1f} {right + er:.1f},{ey:.1f}",
                      "-fill", "#222222", "-stroke", "none",
                      "-draw", f"circle {right:.1f},{ey:.1f} {right + er * 0.45:.1f},{ey:.1f}",
                      "-fill", socket, "-stroke", dark, "-strokewidth", str(stroke),
                      "-draw", f"circle {left:.1f},{ey:.1f} {left + er:.1f},{ey:.1f}",
                      "-fill", "none", "-stroke", dark, "-strokewidth", str(max(2, stroke)),
                      "-draw", f"line {cx:.1f},{cy - H * 0.12:.1f} {cx - W * 0.04:.1f},{cy + H * 0.05:.1f}",
                      "-draw", f"arc {cx - W * 0.22:.1f},{cy + H * 0.02:.1f} {cx + W * 0.22:.1f},{cy + H * 0.3:.1f} 20,160"]
        return args, (cx, cy + H * 0.33, W * 0.6, H * 0.16)
    if shape == "bomb":
        # The body low and to the left, where the game writes the seconds left; the fuse and its
        # spark to the upper right.
        br = min(W, H) * 0.38
        bx, by = W * 0.42, H * 0.58
        fx, fy = bx + br * 0.7, by - br * 0.7
        sx, sy = W * 0.86, H * 0.14
        args = pen + ["-draw", f"circle {bx:.1f},{by:.1f} {bx + br:.1f},{by:.1f}",
                      "-fill", "#ffffff40", "-stroke", "none",
                      "-draw", f"circle {bx - br * 0.4:.1f},{by - br * 0.4:.1f} {bx - br * 0.2:.1f},{by - br * 0.4:.1f}",
                      "-fill", "none", "-stroke", "#8D6E63", "-strokewidth", str(max(2, stroke)),
                      "-draw", f"path 'M {fx:.1f},{fy:.1f} Q {sx - W * 0.02:.1f},{fy:.1f} {sx:.1f},{sy:.1f}'",
                      "-fill", "#FFC107", "-stroke", "#FF5722", "-strokewidth", "1",
                      "-draw", polygon(star_points(sx, sy, W * 0.12, H * 0.12, 8, 0.45))]
        return args, (bx, by, br * 1.3, br * 1.3)
    if shape == "cup":
        # Upside down: the narrow foot on top, the wide mouth with its rim at the bottom.
        rim = max(4.0, H * 0.1)
        body = [(W * 0.2, y0), (W * 0.8, y0), (x1 - W * 0.03, y1 - rim), (x0 + W * 0.03, y1 - rim)]
        args = pen + ["-draw", polygon(body),
                      "-draw", f"roundrectangle {x0},{y1 - rim:.1f} {x1},{y1} 4,4",
                      "-fill", hex_colour(shade(pic.colour, 0.8)), "-stroke", "none",
                      "-draw", f"rectangle {W * 0.16:.1f},{H * 0.28:.1f} {W * 0.84:.1f},{H * 0.36:.1f}"]
        return args, (cx, H * 0.6, W * 0.62, H * 0.3)
    if shape == "die":
        # A white die with its pips; the caption is the number it shows.
        r = max(3, min(W, H) * 0.16)
        pip = max(2.0, min(W, H) * 0.085)
        spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
                 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
                 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[die_pips(pic.caption)]
        args = pen + ["-draw", f"roundrectangle {x0},{y0} {x1},{y1} {r:.1f},{r:.1f}",
                      "-fill", "#C62828" if len(spots) == 1 else "#222222", "-stroke", "none"]
        for u, v in spots:
            px, py = cx + u * W * 0.26, cy + v * H * 0.26
            args += ["-draw", f"circle {px:.1f},{py:.1f} {px + pip:.1f},{py:.1f}"]
        return args, full_box
    if shape == "window":
        # A window of two parts: the colour above, a light panel below (under 58% of the height)
        # for what is written in black there.
        r = max(3, min(28, min(W, H) * 0.18))
        split = H * 0.58
        light = "#FFF8E1"
        args = pen + ["-draw", f"roundrectangle {x0},{y0} {x1},{y1} {r:.1f},{r:.1f}",
                      "-fill", light, "-stroke", "none",
                      "-draw", f"roundrectangle {x0 + i},{split:.1f} {x1 - i},{y1 - i} {r:.1f},{r:.1f}",
                      "-draw", f"rectangle {x0 + i},{split:.1f} {x1 - i},{split + r:.1f}",
                      "-fill", "none", "-stroke", dark,
                      "-draw", f"roundrectangle {x0},{y0} {x1},{y1} {r:.1f},{r:.1f}",
                      "-draw", f"line {x0},{split:.1f} {x1},{split:.1f}"]
        return args, (cx, split / 2, W - 2 * margin, split - 2 * margin)
    if shape == "water":
        # Water with lighter ripples across it.
        args = pen + ["-draw", f"rectangle {x0},{y0} {x1},{y1}",
                      "-fill", "none", "-stroke", "#ffffffa0", "-strokewidth", str(max(2, stroke))]
        rows = max(2, int(H / 45))
        for k in range(rows):
            y = y0 + (y1 - y0) * (k + 0.5) / rows
            shift = (k % 2) * W * 0.08
            args += ["-draw", f"polyline {wave_points(x0 + W * 0.08 + shift, x1 - W * 0.08 + shift * 0.5, y, H / rows * 0.12, W / 6)}"]
        return args, full_box
    if shape == "tape":
        # A strip of paper tape with torn ends.
        teeth = max(3, int(H / 8))
        tooth = min(W * 0.04, 8.0)
        left = [(x0 + (tooth if k % 2 else 0), y0 + (y1 - y0) * k / teeth) for k in range(teeth + 1)]
        right = [(x1 - (tooth if k % 2 else 0), y0 + (y1 - y0) * k / teeth) for k in range(teeth + 1)]
        args = pen + ["-draw", polygon(right + list(reversed(left)))]
        args += ["-stroke", "#ffffff60", "-strokewidth", "2",
                 "-draw", f"line {x0 + tooth * 2:.1f},{y0 + H * 0.3:.1f} {x1 - tooth * 2:.1f},{y0 + H * 0.3:.1f}"]
        return args, full_box
    if shape == "plug":
        # A rubber bath plug: a tapered body with a ring on top.
        ring = max(3.0, min(W, H) * 0.16)
        top = y0 + ring * 2.2
        body = [(x0, top), (x1, top), (x1 - W * 0.18, y1), (x0 + W * 0.18, y1)]
        args = ["-fill", "none", "-stroke", "#9E9E9E", "-strokewidth", str(max(2, stroke + 1)),
                "-draw", f"circle {cx:.1f},{y0 + ring + 1:.1f} {cx + ring:.1f},{y0 + ring + 1:.1f}"]
        args += pen + ["-draw", polygon(body)]
        return args, (cx, (top + y1) / 2, W * 0.6, y1 - top)
    if shape == "cloud":
        # Three puffs on a flat base; the puffs are filled again without their rims so that only
        # the outer edge shows.
        puffs = [(W * 0.30, H * 0.58, H * 0.30), (W * 0.52, H * 0.42, H * 0.38), (W * 0.73, H * 0.60, H * 0.28)]
        base = f"roundrectangle {W * 0.14:.1f},{H * 0.55:.1f} {W * 0.88:.1f},{y1:.1f} {H * 0.2:.1f},{H * 0.2:.1f}"
        draws = [f"circle {px:.1f},{py:.1f} {px + pr:.1f},{py:.1f}" for px, py, pr in puffs] + [base]
        args = list(pen)
        for d in draws:
            args += ["-draw", d]
        args += ["-stroke", "none"]
        for d in draws:
            args += ["-draw", d]
        return args, (cx, H * 0.62, W * 0.6, H * 0.5)
    if shape == "beach":
        # Sea along the top, sand below; the colour is the sand's.
        sea = H * 0.4
        args = pen + ["-draw", f"rectangle {x0},{y0} {x1},{y1}",
                      "-fill", "#4FC3F7", "-stroke", "none", "-draw", f"rectangle {x0 + i},{y0 + i} {x1 - i},{sea:.1f}",
                      "-fill", "none", "-stroke", "#ffffffc0", "-strokewidth", str(max(2, stroke)),
                      "-draw", f"polyline {wave_points(x0, x1, sea, H * 0.025, W / 8)}"]
        return args, (cx, (sea + y1) / 2, W - 2 * margin, y1 - sea - 2 * margin)
    if shape == "birdfoot":
        # A bird's leg and foot: three toes forward, one back.
        t = max(3.0, min(W, H) * 0.1)
        knee, ankle = (cx + W * 0.02, y0 + H * 0.05), (cx, y1 - H * 0.28)
        toes = [(x0 + W * 0.1, y1 - H * 0.02), (cx, y1), (x1 - W * 0.1, y1 - H * 0.02), (cx + W * 0.05, ankle[1] - H * 0.12)]
        args = ["-fill", "none"]
        lines = [f"line {knee[0]:.1f},{knee[1]:.1f} {ankle[0]:.1f},{ankle[1]:.1f}"]
        lines += [f"line {ankle[0]:.1f},{ankle[1]:.1f} {x:.1f},{y:.1f}" for x, y in toes]
        for colour, width in ((dark, t + 2), (fill, t)):
            args += ["-stroke", colour, "-strokewidth", f"{width:.1f}"]
            args += [a for line in lines for a in ("-draw", f"stroke-linecap round {line}")]
        return args, full_box
    if shape == "parking":
        # A row of slots seen from above, each with its number painted at its foot; the car
        # stands on the slot marked "?".
        slots = parking_slots(pic.caption)
        n = len(slots)
        line = max(2, stroke)
        size = int(min(W / n * 0.5, H * 0.16))
        args = pen + ["-draw", f"rectangle {x0},{y0} {x1},{y1}",
                      "-fill", "#ffffff", "-stroke", "none"]
        for k in range(n + 1):
            x = x0 + (x1 - x0) * k / n
            args += ["-draw", f"rectangle {x - line / 2:.1f},{y0 + H * 0.08:.1f} {x + line / 2:.1f},{y1 - H * 0.05:.1f}"]
        args += ["-font", FONT, "-pointsize", str(size), "-gravity", "NorthWest"]
        for k, number in enumerate(slots):
            if number == "?":
                continue
            tx = x0 + (x1 - x0) * (k + 0.5) / n - text_width(number) * size / 2
            args += ["-annotate", f"+{tx:.0f}+{y1 - H * 0.12 - size:.0f}", escape_label(number)]
        return args, full_box
    if shape == "emoji":
        return [], (cx, cy, W - 2 * i, H - 2 * i)
    if shape == "text":
        return [], (cx, cy, W - 2, H - 2)
    raise ManifestError(f"unknown shape '{shape}'")


def escape_label(text):
    return text.replace("%", "%%")


def pango_markup(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text_layer_command(markup, path, align="left"):
    """The pango-view run that lays out Pango markup at 72 dpi on a clear ground, as large as the
    layout, and writes it to path."""
    return [PANGO_VIEW, "--no-display", "--dpi=72", "--margin=0", "--background=transparent",
            "--align=" + align, "--markup", "--text=" + markup, "--output=" + path]


def lay_text(layer_path, geometry, room=None):
    """Arguments that lay the text of a layer over the picture, trimmed to its ink (and made as
    large as fits room, "WxH"), its centre moved by geometry from the picture's centre."""
    args = ["(", "PNG:" + layer_path, "-trim", "+repage"]
    if room:
        args += ["-resize", room]
    return args + [")", "-gravity", "center", "-geometry", geometry, "-composite"]


def emoji_layer(emoji, room_w, room_h, geometry, layer_path):
    """(the layer's pango-view run, arguments that lay its colour emoji over the picture as large
    as fits room_w x room_h)."""
    markup = f'<span font="Noto Color Emoji 160">{pango_markup(emoji)}</span>'
    return (text_layer_command(markup, layer_path),
            lay_text(layer_path, geometry, f"{room_w}x{room_h}"))


def picture_commands(pic, out_path):
    """The runs that make a picture, one after the other: Pango's text layer, if the picture has
    one, then ImageMagick's drawing, which writes out_path."""
    W, H = pic.width, pic.height
    stroke = max(1, min(6, round(min(W, H) / 30)))
    args = [CONVERT, "-size", f"{W}x{H}", "xc:none"]
    drawing, (bcx, bcy, bw, bh) = shape_drawing(pic, stroke)
    args += drawing

    layer = out_path + TEXT_SUFFIX
    layout = []
    caption_args = []
    # The caption box's centre as a composite offset from the picture's centre.
    centre = "%+d%+d" % (round(bcx - (W - 1) / 2.0), round(bcy - (H - 1) / 2.0))
    if pic.place == "ui":
        pass  # an interface picture: the game writes on it, or it stands behind what it shows
    elif is_emoji(pic.shape):
        scale, left, emoji = emoji_scale(pic.caption)
        room_w, room_h = max(1, int(bw * scale)), max(1, int(bh * scale))
        geometry = centre
        if left:
            room_w = min(room_w, room_h)
            geometry = "%+d%+d" % (round(bcx - bw / 2.0 + room_w / 2.0 - (W - 1) / 2.0),
                                   round(bcy - (H - 1) / 2.0))
        layout, caption_args = emoji_layer(emoji, room_w, room_h, geometry, layer)
    elif pic.shape == "parking":
        slots = parking_slots(pic.caption)
        n, k = len(slots), slots.index("?")
        room = int(W / n * 0.9)
        geometry = "%+d%+d" % (round(W * (k + 0.5) / n - (W - 1) / 2.0), round(-H * 0.08))
        layout, caption_args = emoji_layer("🚙", room, room, geometry, layer)
    elif pic.shape == "text":
        fitted = fit_caption(pic.caption, bw, bh, largest=min(200, int(bh)))
        if fitted:
            size, lines = fitted
            caption_args = ["(", "+size", "-background", "none", "-fill", hex_colour(pic.colour),
                            "-stroke", hex_colour(outline_colour(pic.colour)),
                            "-strokewidth", str(max(1, size // 24)), "-font", FONT,
                            "-pointsize", str(size), "-gravity", "center",
                            "label:" + escape_label("\n".join(lines)), ")",
                            "-gravity", "center", "-geometry", "+0+0", "-composite"]
    elif pic.place == "label":
        # Centred lines at one size, as large as fit, trimmed to their ink and centred in the box.
        fitted = fit_caption(pic.caption, bw, bh, largest=44)
        if fitted:
            size, lines = fitted
            text = pango_markup("\n".join(lines))
            markup = f'<span font="{LABEL_FAMILIES} {size}" foreground="{LABEL_COLOUR}">{text}</span>'
            layout = text_layer_command(markup, layer, align="center")
            caption_args = lay_text(layer, centre)
    elif pic.place == "center" and pic.shape not in DATA_CAPTIONS:
        colour = text_colour(pic.colour)
        fitted = fit_caption(pic.caption, bw, bh, largest=44)
        if fitted:
            size, lines = fitted
            caption_args = ["(", "+size", "-background", "none", "-fill", colour, "-stroke", "none",
                            "-font", FONT, "-pointsize", str(size), "-gravity", "center",
                            "label:" + escape_label("\n".join(lines)), ")",
                            "-gravity", "center", "-geometry", centre, "-composite"]
    args += caption_args
    args += ["-depth", "8", "-define", "png:exclude-chunks=date,time,tIME", "PNG32:" + out_path]
    return ([layout] if layout else []) + [args]


# --------------------------------------------------------------------------- sounds

def sound_commands(sox, lame, snd, out_path):
    """The runs that make a sound, one after the other. Each recipe step is an effects chain of
    sox, which appends the chains. An effect is encoded by sox itself. A loop is written as
    plain samples and encoded by lame, whose gapless header (the encoder's delay and padding)
    the game's MP3 decoder honours: the decoded loop is exactly the samples synthesized, so it
    starts again with no hole."""
    gain = "-4" if snd.kind == "effect" else "-11"
    if snd.kind == "effect":
        return [synth_command(sox, snd, gain, ["-C", "96", "-t", "mp3", out_path])]
    samples = out_path + SAMPLES_SUFFIX
    return [synth_command(sox, snd, gain, ["-b", "16", "-t", "wav", samples]),
            [lame, "--quiet", "--cbr", "-b", "96", "-m", "m", samples, out_path]]


def synth_command(sox, snd, gain, output):
    args = [sox, "-R", "-n", "-r", "44100", "-c", "1"] + output
    for index, (kind, seconds, detail) in enumerate(snd.steps):
        if index:
            args.append(":")
        d = f"{seconds:.4f}"
        if kind == "rest":
            args += ["synth", d, "sine", "440", "vol", "0"]
            continue
        if kind == "noise":
            noise, filters = detail
            args += ["synth", d, noise]
            release = seconds * 0.8
        else:
            wave, freqs, filters = detail
            args += ["synth", d, wave, ":".join(f"{f:g}" for f in freqs)]
            release = min(0.04, seconds * 0.3)
        for name, hz in filters:
            args += [name, f"{hz:g}"]
        # Short ramps at both ends keep notes and loop seams free of clicks.
        args += ["fade", "q", f"{min(0.005, seconds / 4):.4f}", d, f"{release:.4f}", "gain", gain]
    return args


# --------------------------------------------------------------------------- running

def entry_key(entry, generator_digest):
    return hashlib.sha256((generator_digest + "\n" + entry.source).encode("utf-8")).hexdigest()


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Samples per pixel of each PNG colour type, and the bit depths it may have.
PNG_COLOUR_TYPES = {0: (1, (1, 2, 4, 8, 16)), 2: (3, (8, 16)), 3: (1, (1, 2, 4, 8)),
                    4: (2, (8, 16)), 6: (4, (8, 16))}
# The seven passes of an interlaced PNG: first column and row, column and row steps.
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def png_problem(data, size=None):
    """What is wrong with the bytes of a PNG file, or None when it is whole: the signature, every
    chunk complete with a right CRC, IHDR first and IEND last with nothing after it, and image
    data that inflates to exactly the rows the header declares, each with a known filter. With
    size, (width, height), the picture must also be of that size."""
    if not data.startswith(PNG_SIGNATURE):
        return "not a PNG (no PNG signature)"
    pos, kinds, idat, header = len(PNG_SIGNATURE), [], [], None
    while pos < len(data) and (not kinds or kinds[-1] != b"IEND"):
        if pos + 12 > len(data):
            return f"cut short in a chunk header at byte {pos}"
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        end = pos + 8 + length
        if end + 4 > len(data):
            return f"cut short in the {kind.decode('latin-1')!r} chunk at byte {pos}"
        body = data[pos + 8:end]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[end:end + 4])[0]:
            return f"the {kind.decode('latin-1')!r} chunk at byte {pos} fails its CRC"
        if kind == b"IHDR" and length == 13:
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        kinds.append(kind)
        pos = end + 4
    if not kinds or kinds[0] != b"IHDR" or header is None:
        return "no IHDR chunk first"
    if kinds[-1] != b"IEND":
        return "cut short: no IEND chunk"
    if pos != len(data):
        return f"{len(data) - pos} bytes after the IEND chunk"
    width, height, depth, colour, _, _, interlace = header
    if colour not in PNG_COLOUR_TYPES or depth not in PNG_COLOUR_TYPES[colour][1] or interlace > 1:
        return f"an unknown PNG format (colour type {colour}, depth {depth}, interlace {interlace})"
    if size is not None and (width, height) != tuple(size):
        return f"{width}x{height}, the manifest says {size[0]}x{size[1]}"
    passes = ADAM7 if interlace else ((0, 0, 1, 1),)
    rows = []  # (row count, bytes a row) of each pass
    for x0, y0, dx, dy in passes:
        w, h = (width - x0 + dx - 1) // dx, (height - y0 + dy - 1) // dy
        if w > 0 and h > 0:
            rows.append((h, (w * PNG_COLOUR_TYPES[colour][0] * depth + 7) // 8))
    expected = sum(h * (1 + n) for h, n in rows)
    inflater = zlib.decompressobj()
    try:
        raw = inflater.decompress(b"".join(idat), expected + 1)
    except zlib.error as e:
        return f"its image data does not inflate ({e})"
    if len(raw) != expected or not inflater.eof:
        return f"its image data holds {len(raw)}{'' if inflater.eof else ' or more'} bytes, not {expected}"
    at = 0
    for h, n in rows:
        for _ in range(h):
            if raw[at] > 4:
                return f"unknown row filter {raw[at]} at byte {at} of its image data"
            at += 1 + n
    return None


def mp3_problem(data):
    """What is wrong with the bytes of an MP3 file, or None: it starts with an ID3 tag or a frame."""
    if data[:3] == b"ID3" or (len(data) >= 4 and data[0] == 0xFF and data[1] & 0xE0 == 0xE0):
        return None
    return "not MP3 data"


def written_problem(path, entry=None):
    """What is wrong with a file a step wrote, or None when it is whole."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        return f"{os.path.basename(path)} was not written ({e.strerror})"
    if path.endswith(".png") or isinstance(entry, Picture):
        size = (entry.width, entry.height) if isinstance(entry, Picture) else None
        return png_problem(data, size)
    return mp3_problem(data)


def step_failure(args, proc):
    """A sentence on a step that did not succeed: its program, how it ended, what it said."""
    said = proc.stderr.decode("utf-8", "replace").strip()
    if proc.returncode < 0:
        try:
            name = signal.Signals(-proc.returncode).name
        except ValueError:
            name = f"signal {-proc.returncode}"
        how = f"killed by {name}"
    else:
        how = f"exit status {proc.returncode}"
    return f"{os.path.basename(args[0])}: {how}" + (f": {said}" if said else "")


def run_commands(commands, tmp_path, final_path, env, entry=None):
    """Runs the commands in turn; the last one writes tmp_path, which becomes final_path once it
    is whole. Returns None, or what went wrong. What a step wrote beside tmp_path for the next one
    (the samples an encoder reads, a picture's text) is checked too and removed at the end."""
    os.makedirs(os.path.dirname(final_path) or ".", exist_ok=True)
    message = None
    for args in commands:
        proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        if proc.returncode != 0:
            message = step_failure(args, proc)
            break
        if args[0] == PANGO_VIEW:
            problem = written_problem(tmp_path + TEXT_SUFFIX)
            if problem:
                message = f"pango-view wrote a broken text layer: {problem}"
                break
    if message is None:
        problem = written_problem(tmp_path, entry)
        if problem:
            message = f"came out broken: {problem}"
    leftovers = [tmp_path] if message else []
    leftovers += [tmp_path + suffix for suffix in SCRATCH_SUFFIXES]
    for path in leftovers:
        try:
            os.remove(path)
        except OSError:
            pass
    if message:
        return message
    os.replace(tmp_path, final_path)
    return None


LEFTOVER_RE = re.compile(r".*\.(png|mp3)" + re.escape(PART_SUFFIX) + "(" +
                         "|".join(re.escape(s) for s in SCRATCH_SUFFIXES) + ")?")


def remove_leftovers(out_dir):
    """Removes what a run that was stopped midway left in the folder: files still under their
    temporary names."""
    for folder, _, files in os.walk(out_dir):
        for name in files:
            if LEFTOVER_RE.fullmatch(name):
                try:
                    os.remove(os.path.join(folder, name))
                except OSError:
                    pass


def generate(manifest, out_dir, state_path, jobs, verbose=False):
    entries, errors = read_manifest(manifest)
    if errors:
        for e in errors:
            print(f"{manifest}: {e}", file=sys.stderr)
        return 1
    sox, lame = shutil.which("sox"), shutil.which("lame")
    tools = [("ImageMagick convert", CONVERT), ("sox", sox), ("font", FONT)]
    if any(isinstance(e, Sound) and e.kind == "loop" for e in entries):
        tools.append(("lame", lame))
    pictures = [e for e in entries if isinstance(e, Picture)]
    if any(needs_pango(p) for p in pictures):
        tools.append(("pango-view", PANGO_VIEW))
    if any(draws_emoji(p) for p in pictures):
        tools.append(("the colour emoji font", EMOJI_FONT))
    missing = [tool for tool, path in tools if not path or not os.path.exists(path)]
    if missing:
        print("resgen: missing " + ", ".join(missing) + " (see deps/apt-packages.txt)", file=sys.stderr)
        return 1

    with open(os.path.abspath(__file__), "rb") as f:
        generator_digest = hashlib.sha256(f.read()).hexdigest()
    try:
        with open(state_path, encoding="utf-8") as f:
            state = json.load(f)
        if not isinstance(state, dict):
            state = {}
    except (OSError, ValueError):
        state = {}

    names = {e.name for e in entries}
    for old in list(state):
        if old not in names:
            try:
                os.remove(os.path.join(out_dir, old))
            except OSError:
                pass
            del state[old]
    remove_leftovers(out_dir)

    env = dict(os.environ, MAGICK_THREAD_LIMIT="1", OMP_NUM_THREADS="1", LC_ALL="C.UTF-8")
    work = []
    for entry in entries:
        key = entry_key(entry, generator_digest)
        final = os.path.join(out_dir, entry.name)
        if state.get(entry.name) == key and os.path.exists(final):
            continue
        state.pop(entry.name, None)
        tmp = final + PART_SUFFIX
        if isinstance(entry, Picture):
            commands = picture_commands(entry, tmp)
        else:
            commands = sound_commands(sox, lame, entry, tmp)
        work.append((entry, key, commands, tmp, final))

    # A failure stops the run: what has not started yet is not started.
    stop = threading.Event()

    def make(entry, commands, tmp, final):
        if stop.is_set():
            return False, None
        problem = run_commands(commands, tmp, final, env, entry)
        if problem:
            stop.set()
        return True, problem

    failures = made = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = {pool.submit(make, entry, commands, tmp, final): (entry, key)
                   for entry, key, commands, tmp, final in work}
        for future in concurrent.futures.as_completed(futures):
            entry, key = futures[future]
            started, problem = future.result()
            if problem:
                failures += 1
                print(f"{manifest}:{entry.line}: {entry.name}: {problem}", file=sys.stderr)
            elif started:
                made += 1
                state[entry.name] = key
    if failures:
        print(f"resgen: stopped after {failures} failed, {made} made, "
              f"{len(work) - failures - made} left to make", file=sys.stderr)

    os.makedirs(os.path.dirname(state_path) or ".", exist_ok=True)
    with open(state_path + ".part", "w", encoding="utf-8") as f:
        json.dump(state, f, indent=0, sort_keys=True)
    os.replace(state_path + ".part", state_path)
    if verbose:
        print(f"resgen: {made} made, {len(entries) - len(work)} up to date")
    return 1 if failures else 0


def default_jobs(environ=os.environ):
    """How many steps run at once: CMAKE_BUILD_PARALLEL_LEVEL when it is set, as for the rest of
    the build, else the cores this process may use. A value that is no number of jobs is said."""
    try:
        cores = len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        cores = os.cpu_count() or 4
    level = environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "")
    if not level:
        return cores
    if level.isascii() and level.isdigit() and int(level) > 0:
        return int(level)
    print(f'CMAKE_BUILD_PARALLEL_LEVEL="{level}" is no number of jobs; using the {cores} cores', file=sys.stderr)
    return cores


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--out", help="folder that receives the files")
    parser.add_argument("--state", help="where to remember what was made (default: OUT/../resgen-state.json)")
    parser.add_argument("--stamp", help="file touched after a successful run")
    parser.add_argument("--jobs", type=int, help="steps at once (default: see default_jobs)")
    parser.add_argument("--check", action="store_true", help="only check the manifest")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args(argv)

    if args.check:
        _, errors = read_manifest(args.manifest)
        for e in errors:
            print(f"{args.manifest}: {e}", file=sys.stderr)
        return 1 if errors else 0

    if not args.out:
        parser.error("--out is needed unless --check is given")
    out = os.path.abspath(args.out)
    state = args.state or os.path.join(os.path.dirname(out), "resgen-state.json")
    status = generate(args.manifest, out, state, args.jobs or default_jobs(), args.verbose)
    if status == 0 and args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("generated\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
