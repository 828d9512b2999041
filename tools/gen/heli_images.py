"""Writes the helicopter dashboard's pictures (data/resources/Heli/*.png): the altitude bar,
the climb-rate arrow and the altitude scale. Their output is committed; change a picture
here, run it again and commit both:

    python3 tools/gen/heli_images.py
"""
import common

OUT = "resources/Heli"


def png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255, y from the top."""
    rgba = bytes(c for y in range(height) for x in range(width) for c in pixel(x, y))
    common.write_bytes(f"{OUT}/{name}", common.png(width, height, rgba))


def altitude_bar(x, y):
    # Drawn growing upwards and stretched: green at the ground end, amber up high.
    t = y / 63
    return (int(240 - 200 * t), int(190 + 40 * t), int(40 + 20 * t), 235)


def climb_arrow(x, y):
    # Points left, at the scale: a triangle with a dark rim.
    half = 12
    reach = x * half / 24
    d = abs(y - half)
    if d <= reach:
        edge = d > reach - 1.6 or x > 22
        return (30, 30, 30, 255) if edge else (255, 255, 255, 255)
    return (0, 0, 0, 0)


def altitude_scale(x, y):
    # A tick every 35 pixels (20 m of the bar), a long one every 70; a thin spine on the left.
    if x < 2:
        return (255, 255, 255, 220)
    if y % 70 < 3:
        return (255, 255, 255, 230)
    if y % 35 < 2 and x < 12:
        return (255, 255, 255, 200)
    return (0, 0, 0, 0)


def main():
    png("altitude_bar.png", 10, 64, altitude_bar)
    png("climb_arrow.png", 25, 25, climb_arrow)
    png("altitude_scale.png", 20, 350, altitude_scale)


if __name__ == "__main__":
    main()
