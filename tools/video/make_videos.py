#!/usr/bin/env python3
"""Draws the intro and outro cut-scenes frame by frame (the hero, the bots in their boxes, the
line, and captions from the English string table) and encodes them with the ffmpeg program to
content/webm/Intro.webm and Outro.webm (VP8, 960 x 540, 24 frames a second, no sound: the
soundtrack is an audio event of the scene). Also writes the small clip the decoding test reads,
tests/fixtures/video/webm/Tiny.webm, and
the long one (40 s of still pictures) that the cut-scene tests end early. Needs python3-pil and ffmpeg; the build and the tests need
neither. Run from anywhere: /usr/bin/python3 tools/video/make_videos.py"""
import json
import math
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
W, H, FPS = 960, 540, 24
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

with open(os.path.join(CONTENT, "locales", "en", "UI-Strings.json"), encoding="utf-8") as f:
    STRINGS = json.load(f)


def sprite(path, height):
    im = Image.open(os.path.join(CONTENT, path)).convert("RGBA")
    return im.resize((max(1, round(im.width * height / im.height)), height), Image.LANCZOS)


HERO = sprite("sprites/ui/hero_illustration.png", 220)
HERO_SMALL = sprite("sprites/ui/hero_illustration.png", 150)
BOX = sprite("sprites/level/bot_box.png", 90)
BOX_OPEN = sprite("sprites/level/bot_box_open.png", 90)
BOT = sprite("sprites/ui/hud/bot_on.png", 56)
FONT_CAPTION = ImageFont.truetype(FONT, 30)
FONT_TITLE = ImageFont.truetype(FONT, 96)


def smooth(x):
    x = min(max(x, 0.0), 1.0)
    return x * x * (3 - 2 * x)


def background(t, tint):
    img = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(img)
    top, bottom = tint
    for y in range(0, H, 4):
        k = y / H
        d.rectangle([0, y, W, y + 4], fill=tuple(round(top[i] + (bottom[i] - top[i]) * k) for i in range(3)))
    # Girders far back, drifting slowly.
    for i in range(-1, 8):
        x = int(i * 160 - (t * 12) % 160)
        d.rectangle([x, 60, x + 26, 380], fill=(34, 40, 56))
        d.line([x, 80, x + 160, 360], fill=(30, 36, 50), width=6)
    return img, d


def conveyor(d, t, speed, y=400):
    d.rectangle([0, y, W, y + 34], fill=(48, 54, 70))
    d.rectangle([0, y + 34, W, H], fill=(22, 24, 32))
    off = (t * speed) % 48
    for i in range(-1, W // 48 + 2):
        x = int(i * 48 + off)
        d.rectangle([x, y + 6, x + 24, y + 28], fill=(70, 78, 98))
    for i in range(0, W, 120):
        d.ellipse([i + 10, y + 40, i + 50, y + 80], fill=(36, 40, 52))


def caption(img, d, key, t, start, end):
    if not (start <= t < end):
        return
    alpha = smooth((t - start) / 0.5) * smooth((end - t) / 0.5)
    text = STRINGS[key]
    font = FONT_CAPTION
    box = d.textbbox((0, 0), text, font=font)
    while box[2] - box[0] > W - 100 and font.size > 16:  # a long line is set smaller
        font = ImageFont.truetype(FONT, font.size - 2)
        box = d.textbbox((0, 0), text, font=font)
    tw = box[2] - box[0]
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(layer)
    ld.rounded_rectangle([(W - tw) // 2 - 24, 462, (W + tw) // 2 + 24, 516], 12, fill=(10, 12, 18, round(190 * alpha)))
    ld.text(((W - tw) // 2, 489 - (box[3] + box[1]) // 2), text, font=font, fill=(242, 240, 230, round(255 * alpha)))
    img.paste(layer, (0, 0), layer)


def fade(img, t, length):
    k = smooth(t / 1.0) * smooth((length - t) / 1.0)
    if k < 1.0:
        img = Image.blend(Image.new("RGB", img.size), img, k)
    return img


def put(img, im, x, y):
    img.paste(im, (int(x), int(y)), im)


def intro_frame(t):
    length = INTRO_LENGTH
    img, d = background(t, ((18, 22, 34), (40, 46, 66)))
    conveyor(d, t, 90)
    # Boxed bots ride the line to the right and leave the picture.
    for i in range(7):
        x = (t * 90 + i * 170) % (W + 340) - 200
        put(img, BOX, x, 400 - BOX.height + 4)
    # The hero appears in the second part: it walks in from the left, stops, looks at the boxes.
    if t >= 8.0:
        walk = smooth((t - 8.0) / 5.0)
        x = -HERO.width + walk * (W * 0.42)
        bob = abs(math.sin(t * 7.0)) * 6 if walk < 1.0 else 0
        put(img, HERO, x, 400 - HERO.height + 10 - bob)
    # The last part: one box opens and its bot hops out after the hero.
    if t >= 15.5:
        k = smooth((t - 15.5) / 3.0)
        put(img, BOX_OPEN, 640, 400 - BOX_OPEN.height + 4)
        put(img, BOT, 656 - k * 140, 318 - math.sin(k * math.pi) * 70)
    caption(img, d, "INTRO_CAPTION_0", t, 1.0, 6.5)
    caption(img, d, "INTRO_CAPTION_1", t, 7.0, 13.5)
    caption(img, d, "INTRO_CAPTION_2", t, 14.5, 21.0)
    if t >= 20.5:
        k = smooth((t - 20.5) / 1.5)
        title = "VELMORA"
        box = d.textbbox((0, 0), title, font=FONT_TITLE)
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text(((W - (box[2] - box[0])) // 2, 40), title, font=FONT_TITLE,
                                   fill=(242, 240, 230, round(255 * k)))
        img.paste(layer, (0, 0), layer)
    return fade(img, t, length)


def outro_frame(t):
    length = OUTRO_LENGTH
    img, d = background(t, ((26, 30, 46), (70, 64, 60)))
    conveyor(d, t, 90 * max(0.0, 1.0 - t / 12.0))  # the line slows to a stop
    # Open boxes along the line; their bots gather around the hero.
    for i in range(6):
        put(img, BOX_OPEN, 40 + i * 160, 400 - BOX_OPEN.height + 4)
    hero_x = W / 2 - HERO_SMALL.width / 2
    put(img, HERO_SMALL, hero_x, 400 - HERO_SMALL.height + 8)
    for i in range(8):
        k = smooth((t - 2.0 - i * 0.9) / 2.5)
        home_x = 60 + i * 115
        side = -1 if i < 4 else 1
        target_x = W / 2 + side * (90 + (i % 4) * 52) - BOT.width / 2
        x = home_x + (target_x - home_x) * k
        hop = abs(math.sin((t + i) * 5.0)) * 14 if t > 14.0 else math.sin(k * math.pi) * 50
        put(img, BOT, x, 400 - BOT.height - hop)
    caption(img, d, "OUTRO_CAPTION_0", t, 1.0, 7.0)
    caption(img, d, "OUTRO_CAPTION_1", t, 7.5, 14.0)
    caption(img, d, "OUTRO_CAPTION_2", t, 14.5, 21.5)
    return fade(img, t, length)


def tiny_frame(i):
    # Ten frames whose colour steps along, so a decoder's output can be told apart frame by frame.
    img = Image.new("RGB", (64, 36), (i * 25, 80, 255 - i * 25))
    ImageDraw.Draw(img).rectangle([i * 6, 10, i * 6 + 8, 26], fill=(255, 255, 255))
    return img


INTRO_LENGTH = 24.0
OUTRO_LENGTH = 24.0


def encode(frames, count, fps, out, bitrate):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for i in range(count):
            frames(i).save(os.path.join(work, "%05d.png" % i))
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(fps),
                        "-i", os.path.join(work, "%05d.png"), "-an", "-c:v", "libvpx", "-b:v", bitrate,
                        "-pix_fmt", "yuv420p", "-auto-alt-ref", "0", "-deadline", "good", "-cpu-used", "5",
                        "-threads", "2", out], check=True)
    print("wrote", os.path.relpath(out, ROOT), os.path.getsize(out), "bytes")


def main():
    only = sys.argv[1:]
    if not only or "fixture" in only:
        fixtures = os.path.join(ROOT, "tests", "fixtures", "video", "webm")
        encode(tiny_frame, 10, 10, os.path.join(fixtures, "Tiny.webm"), "100k")
        encode(lambda i: tiny_frame(i % 10).resize((16, 16)), 40, 1, os.path.join(fixtures, "Long.webm"), "20k")
    if not only or "intro" in only:
        encode(lambda i: intro_frame(i / FPS), int(INTRO_LENGTH * FPS), FPS,
               os.path.join(CONTENT, "webm", "Intro.webm"), "450k")
    if not only or "outro" in only:
        encode(lambda i: outro_frame(i / FPS), int(OUTRO_LENGTH * FPS), FPS,
               os.path.join(CONTENT, "webm", "Outro.webm"), "450k")


if __name__ == "__main__":
    main()
