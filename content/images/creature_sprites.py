#!/usr/bin/env python3
"""Paints the swimming, flying and haunting sprites of the sprite objects' documents:

  fish   a goldfish facing right, four frames side by side (1024 x 128) as its tail swishes;
  bird   a swallow facing right, four frames side by side (512 x 64) of its wing beat;
  ghost  a white sheet ghost with a soft glow (128 x 160).

The sprite objects mirror a sprite that moves left, so every creature faces right.

    creature_sprites.py OUT.png --kind fish|bird|ghost"""
import numpy as np

from sprite_canvas import blur, canvas, ellipse, mix, polygon, read_arguments, save_rgba, smoothstep


def fish_frame(swing):
    w, h = 256, 128
    xs, ys = canvas(w, h)
    cy = 64
    # The body: an ellipse whose lower half is a little fuller, narrowing into the tail.
    body = ellipse(xs, ys, 150, cy, 78, 30 + 4 * (ys > cy))
    stalk = polygon(xs, ys, [(70, cy - 12), (110, cy - 24), (110, cy + 26), (70, cy + 10)])
    tail_tip = 18, cy + swing
    tail = polygon(xs, ys, [(78, cy - 6), (tail_tip[0] + 4, cy - 40 + swing), (tail_tip[0] + 18, cy + swing * 0.5),
                            (tail_tip[0] + 4, cy + 40 + swing), (78, cy + 6)], soft=1.5)
    dorsal = polygon(xs, ys, [(120, cy - 26), (150, cy - 50), (180, cy - 28)])
    belly_fin = polygon(xs, ys, [(135, cy + 28), (150, cy + 48 + swing * 0.3), (165, cy + 30)])
    fins = np.maximum(tail, np.maximum(dorsal, belly_fin))
    alpha = np.maximum(np.maximum(body, stalk), fins * 0.85)
    # Orange back to a pale golden belly; fins paler and streaked.
    depth = smoothstep(cy - 30, cy + 30, ys)
    colour = mix((0.95, 0.35, 0.05), (1.0, 0.85, 0.55), depth)
    streaks = 0.5 + 0.5 * np.sin((xs + ys * 0.3) * 0.35)
    fin_colour = mix((1.0, 0.55, 0.2), (1.0, 0.9, 0.7), streaks * 0.6)
    colour = mix(colour, fin_colour, fins * (1 - body))
    # Scales: a faint diamond pattern on the body; a gill line; the eye with its glint.
    scales = np.clip(np.sin(xs * 0.45 + ys * 0.45) * np.sin(xs * 0.45 - ys * 0.45), 0, 1)
    colour = colour * (1 - 0.06 * scales[..., None] * body[..., None])
    gill = smoothstep(1.4, 0.4, np.abs(np.hypot(xs - 214, ys - cy) - 28)) * (xs < 200) * body
    colour = colour * (1 - 0.25 * gill[..., None])
    eye = ellipse(xs, ys, 206, cy - 6, 6, 6)
    glint = ellipse(xs, ys, 204, cy - 8, 2, 2)
    colour = mix(colour, (0.05, 0.05, 0.08), eye)
    colour = mix(colour, (1, 1, 1), glint)
    # A darker rim gives the shape.
    rim = np.clip(alpha - blur(alpha, 3), 0, 1) * 1.5
    colour = colour * (1 - 0.5 * rim[..., None])
    return colour, alpha


def bird_frame(beat):
    w, h = 128, 64
    xs, ys = canvas(w, h)
    body = ellipse(xs, ys, 62, 34, 26, 7)
    head = ellipse(xs, ys, 88, 31, 8, 7)
    beak = polygon(xs, ys, [(94, 28), (104, 31), (94, 34)])
    tail = np.maximum(polygon(xs, ys, [(40, 32), (8, 24), (24, 34)]), polygon(xs, ys, [(40, 36), (10, 46), (26, 35)]))
    # Long pointed wings from the shoulders, their tips raised, level or lowered.
    tip_x, tip_y = 30 + abs(beat) * 0.5, 32 + beat
    near = polygon(xs, ys, [(50, 33), (76, 31), (tip_x, tip_y)], soft=1.2)
    far = polygon(xs, ys, [(54, 31), (70, 30), (tip_x + 10, 32 + beat * 0.7)], soft=1.2) * 0.75
    alpha = np.clip(body + head + beak + tail + near + far, 0, 1)
    colour = mix((0.08, 0.09, 0.14), (0.55, 0.45, 0.4), ellipse(xs, ys, 66, 38, 18, 4) * 0.7)
    colour = mix(colour, (0.7, 0.3, 0.2), ellipse(xs, ys, 92, 34, 4, 3) * 0.8)
    return colour, alpha


def ghost():
    w, h = 128, 160
    xs, ys = canvas(w, h)
    cx = 64
    head = ellipse(xs, ys, cx, 62, 44, 46)
    hem = 128 + 8 * np.sin((xs - cx) / 44 * np.pi * 2.5)
    sheet = ((np.abs(xs - cx) < 44) & (ys > 62) & (ys < hem)).astype(float)
    sheet = blur(sheet, 1.5)
    core = np.clip(head + sheet, 0, 1)
    # The sheet thins toward its hem; a halo glows around it.
    fade = 1 - 0.55 * smoothstep(90, 140, ys)
    halo = blur(core, 8) * 0.45
    alpha = np.clip(core * 0.88 * fade + halo, 0, 1)
    colour = np.ones((h, w, 3)) * np.array([0.94, 0.96, 1.0])
    shade = smoothstep(20, 140, ys) * 0.12
    colour = colour * (1 - shade[..., None])
    eyes = np.maximum(ellipse(xs, ys, cx - 15, 58, 7, 10), ellipse(xs, ys, cx + 15, 58, 7, 10))
    mouth = ellipse(xs, ys, cx, 86, 8, 10)
    holes = np.maximum(eyes, mouth)
    colour = mix(colour, (0.12, 0.14, 0.22), holes)
    return colour, alpha


def strip(frames):
    colours, alphas = zip(*frames)
    return np.concatenate(colours, axis=1), np.concatenate(alphas, axis=1)


def main():
    args = read_arguments(__doc__, ["fish", "bird", "ghost"])
    if args.kind == "fish":
        colour, alpha = strip([fish_frame(s) for s in (-16, 0, 16, 0)])
    elif args.kind == "bird":
        colour, alpha = strip([bird_frame(b) for b in (-30, -8, 26, -8)])
    else:
        colour, alpha = ghost()
    save_rgba(args.out, colour, alpha)


if __name__ == "__main__":
    main()
