#!/usr/bin/env python3
"""Makes the screen's fonts and pictures, offline, from Debian's font packages.

    make_screen_assets.py --list            the files it makes, one a line
    make_screen_assets.py --out DIR         writes them below DIR
        [--roboto-dir DIR] [--dejavu-dir DIR] where the Debian faces are

Roboto comes as Debian ships it (fonts-roboto-unhinted). The families Debian
lacks are DejaVu faces (fonts-dejavu-core) under the screen's family and style
names; the icon font's glyphs and every picture are drawn here. A file that
cannot be made, or does not read back as made, fails the run with its name
and is not left behind.
"""

import argparse
import math
import os
import shutil
import sys

ROBOTO_DIR = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"

# Roboto faces copied as they are: file, family and style in the file.
ROBOTO_FACES = [
    ("Roboto-Regular.ttf", "Roboto", "Regular"),
    ("Roboto-Light.ttf", "Roboto", "Light"),
    ("Roboto-Medium.ttf", "Roboto", "Medium"),
    ("Roboto-BoldItalic.ttf", "Roboto", "Bold Italic"),
]

# Faces made from DejaVu: file, DejaVu source, family, style, weight class.
RENAMED_FACES = [
    ("RobotoMono-Regular.ttf", "DejaVuSansMono.ttf", "Roboto Mono", "Regular", 400),
    ("RobotoMono-Light.ttf", "DejaVuSansMono.ttf", "Roboto Mono", "Light", 300),
    ("RobotoMonoMK3-Regular.ttf", "DejaVuSansMono.ttf", "Roboto Mono MK3", "Regular", 400),
    ("RobotoMonoMK3-Light.ttf", "DejaVuSansMono.ttf", "Roboto Mono MK3", "Light", 300),
    ("MuseoModerno-Regular.ttf", "DejaVuSans.ttf", "MuseoModerno", "Regular", 400),
]

# Where the Debian faces are; the command line may name other folders.
font_dirs = {"roboto": ROBOTO_DIR, "dejavu": DEJAVU_DIR}

ICON_FONT = "HW-System-Icons.ttf"
ICON_FAMILY = "HW-System-Icons"

WAVEFORMS = ["complex", "default", "noise", "pwm", "saw", "saw2", "saw3", "saw4", "sine", "square",
             "square2", "square3", "square4", "triangle", "triangle2", "triangle3", "triangle4",
             "wavetable", "wavetable2", "wavetable3", "wavetable4"]
FILTER_TYPES = ["all_pass", "analoghi_shelf", "analoglo_shelf", "band_pass", "band_reject", "bandshelf",
                "baxandallhi_shelf", "baxandalllo_shelf", "bell", "comb", "default", "hi_pass", "low_pass",
                "prop_q", "resonant_lo_pass", "resonanthi_pass"]

BANNER = (1280, 212)


def pictures():
    """Every picture: path below images/, size and the drawing function."""
    items = [
        ("VTS.webp", (26, 12), draw_vts),
        ("parentRack.webp", (13, 12), draw_rack),
        ("headerButtonPlus.webp", (13, 12), draw_plus),
        ("headerButtonMinus.webp", (13, 12), draw_minus),
        ("downloadL.webp", (64, 64), draw_download),
        ("statusAlertM.webp", (64, 64), draw_alert),
        ("statusCheckmarkFilledM.webp", (64, 64), draw_checkmark),
        ("downloadLAnimation.webp", (192, 64), draw_download_strip),
        ("logoPlenaraTamsor.webp", (248, 18), logo_painter("PLENARA TAMSOR")),
        ("logoGrovenz.webp", (158, 18), logo_painter("GROVENZ")),
        ("folderFallback.webp", (176, 88), draw_folder),
        ("checkboxChecked.webp", (24, 24), draw_checkbox_checked),
        ("checkboxEmpty.webp", (24, 24), draw_checkbox_empty),
        ("midi/parameter.webp", (84, 84), draw_knob),
        ("midi/touchstrip.webp", (84, 84), draw_touchstrip),
        ("midi/wheel.webp", (84, 84), draw_wheel),
        ("midi/pedal.webp", (42, 84), draw_pedal),
        ("toggleTapTempo.webp", (96, 96), as_mask(draw_tap_tempo)),
    ]
    banners = ["keyboardArp.webp", "pluginArp.webp", "keyboardScale.webp", "pluginScale.webp",
               "bannerFallback.webp", "dawBanner.webp", "abletonBannerImage.webp", "bitwigBannerImage.webp",
               "digitalPerformerBanner.webp", "digitalPerformerLiteBanner.webp", "cubaseBanner.png",
               "logicProBanner.png"]
    painters = {"bannerFallback.webp": draw_stripes, "dawBanner.webp": draw_soft_bands}
    items += [(name, BANNER, painters.get(name, banner_painter(index))) for index, name in enumerate(banners)]
    items += [("parameter/waveform/waveform_%s_1x.webp" % kind, (96, 96), as_mask(waveform_painter(kind)))
              for kind in WAVEFORMS]
    items += [("parameter/filter_type/filter_type_%s_1x.webp" % kind, (96, 96), as_mask(filter_painter(kind)))
              for kind in FILTER_TYPES]
    return items


class AssetError(Exception):
    pass


# --- fonts -----------------------------------------------------------------

def font_names(font):
    """The family and style a font database sees: typographic names first."""
    names = font["name"]
    family = names.getDebugName(16) or names.getDebugName(1)
    style = names.getDebugName(17) or names.getDebugName(2)
    return family, style


def copy_roboto(target, file_name, family, style):
    from fontTools.ttLib import TTFont
    source = os.path.join(font_dirs["roboto"], file_name)
    if not os.path.isfile(source):
        raise AssetError("%s is missing (Debian package fonts-roboto-unhinted)" % source)
    if font_names(TTFont(source)) != (family, style):
        raise AssetError("%s is not %s %s" % (source, family, style))
    shutil.copyfile(source, target)


def set_names(font, family, style, weight):
    """Family and style names in the Windows and Mac tables, in the form a
    face outside the four basic styles uses (family + style as the legacy
    family, the typographic names beside it)."""
    names = font["name"]
    kept = {0, 13, 14}  # copyright and licence stay with the outlines
    names.names = [record for record in names.names if record.nameID in kept]
    basic = style in ("Regular", "Bold", "Italic", "Bold Italic")
    full = family if style == "Regular" else "%s %s" % (family, style)
    postscript = "%s-%s" % (family.replace(" ", ""), style.replace(" ", ""))
    records = {
        1: family if basic else full,
        2: style if basic else "Regular",
        3: "%s;made for the screen" % postscript,
        4: full,
        5: "Version 1.0",
        6: postscript,
    }
    if not basic:
        records[16] = family
        records[17] = style
    for name_id, text in records.items():
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    os2 = font["OS/2"]
    os2.usWeightClass = weight
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000  # REGULAR, not italic or bold
    font["head"].macStyle = 0
    if "FFTM" in font:
        del font["FFTM"]


def make_renamed(target, source_name, family, style, weight):
    from fontTools.ttLib import TTFont
    source = os.path.join(font_dirs["dejavu"], source_name)
    if not os.path.isfile(source):
        raise AssetError("%s is missing (Debian package fonts-dejavu-core)" % source)
    font = TTFont(source)
    set_names(font, family, style, weight)
    font.save(target)


def polygon(points, hole=False):
    """A closed contour, turned so that outlines run clockwise and holes
    counter-clockwise (TrueType's rule)."""
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
    clockwise = area < 0
    if clockwise == hole:
        points = list(reversed(points))
    return points


def rect(x0, y0, x1, y1, hole=False):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], hole)


def circle(cx, cy, r, hole=False, sides=32):
    return polygon([(cx + r * math.cos(2 * math.pi * i / sides), cy + r * math.sin(2 * math.pi * i / sides))
                    for i in range(sides)], hole)


def ring(cx, cy, r, width):
    return [circle(cx, cy, r), circle(cx, cy, r - width, hole=True)]


def frame(x0, y0, x1, y1, width):
    return [rect(x0, y0, x1, y1), rect(x0 + width, y0 + width, x1 - width, y1 - width, hole=True)]


def star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(points)


def chevron(pointing_left):
    shape = [(620, 700), (700, 620), (460, 380), (700, 140), (620, 60), (300, 380)]
    if not pointing_left:
        shape = [(1000 - x, y) for x, y in shape]
    return [polygon(shape)]


def corner(left, top):
    shape = [(100, 100), (500, 100), (500, 200), (200, 200), (200, 500), (100, 500)]
    return [polygon([(x if left else 1000 - x, y if not top else 700 - y + 100) for x, y in shape])]


# Glyph outlines by code point, in units of a 1000-unit em (baseline at 0).
ICON_GLYPHS = {
    0xE900: ("chevronLeft", chevron(True)),
    0xE901: ("chevronRight", chevron(False)),
    0xE902: ("favorOff", [star(500, 360, 380, 160), polygon(star(500, 360, 290, 110), hole=True)]),
    0xE903: ("favorOn", [star(500, 360, 380, 160)]),
    0xE904: ("fx", [rect(150, 0, 260, 650), rect(150, 560, 450, 650), rect(150, 300, 400, 390),
                    polygon([(520, 0), (640, 0), (900, 450), (780, 450)]),
                    polygon([(780, 0), (900, 0), (640, 450), (520, 450)])]),
    0xE905: ("fxS", [rect(250, 100, 330, 560), rect(250, 480, 460, 560), rect(250, 300, 420, 370),
                     polygon([(500, 100), (590, 100), (780, 420), (690, 420)]),
                     polygon([(690, 100), (780, 100), (590, 420), (500, 420)])]),
    0xE906: ("markerBottomLeft", corner(True, False)),
    0xE907: ("markerBottomRight", corner(False, False)),
    0xE908: ("markerTopLeft", corner(True, True)),
    0xE909: ("markerTopRight", corner(False, True)),
    0xE90A: ("mute", frame(150, 0, 850, 700, 90) + [rect(300, 150, 400, 550), rect(600, 150, 700, 550),
                                                    polygon([(400, 550), (500, 350), (600, 550)])]),
    0xE90B: ("piano", frame(100, 0, 900, 700, 60) + [rect(290, 60, 310, 640), rect(490, 60, 510, 640),
                                                     rect(690, 60, 710, 640), rect(240, 300, 360, 640),
                                                     rect(640, 300, 760, 640)]),
    0xE90C: ("pluginS", frame(250, 100, 750, 600, 70)),
    0xE90D: ("record", [circle(500, 350, 300)]),
    0xE90E: ("sliderHandleDown", [polygon([(200, 650), (800, 650), (500, 150)])]),
    0xE90F: ("sliderHandleUp", [polygon([(200, 50), (800, 50), (500, 550)])]),
    0xE910: ("solo", frame(150, 0, 850, 700, 90) + [rect(330, 150, 670, 230), rect(330, 310, 670, 390),
                                                    rect(330, 470, 670, 550)]),
    0xE911: ("volume", [polygon([(100, 250), (300, 250), (550, 50), (550, 650), (300, 450), (100, 450)])]
             + ring(550, 350, 350, 70)),
    0xE912: ("unnamedA", [polygon([(500, 0), (850, 350), (500, 700), (150, 350)])]),
    0xE913: ("unnamedB", frame(100, 100, 900, 600, 50)),
    0xE914: ("pluginL", frame(50, -50, 950, 750, 90)),
    0xE915: ("keysVerticalL", frame(200, -50, 800, 750, 60) + [rect(200, 150, 500, 250), rect(200, 350, 500, 450),
                                                               rect(200, 550, 500, 650)]),
    0xE916: ("playAssist", [polygon([(150, 50), (150, 650), (600, 350)]), rect(650, 50, 760, 650),
                            rect(800, 50, 910, 650)]),
}


def make_icon_font(target):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    def glyph(contours):
        pen = TTGlyphPen(None)
        for contour in contours:
            pen.moveTo(tuple(round(c) for c in contour[0]))
            for point in contour[1:]:
                pen.lineTo(tuple(round(c) for c in point))
            pen.closePath()
        return pen.glyph()

    order = [".notdef", "space"] + [name for name, _ in ICON_GLYPHS.values()]
    outlines = {".notdef": frame(100, 0, 900, 700, 50), "space": []}
    outlines.update({name: contours for name, contours in ICON_GLYPHS.values()})
    glyphs = {name: glyph(contours) for name, contours in outlines.items()}
    cmap = {0x20: "space"}
    cmap.update({code: name for code, (name, _) in ICON_GLYPHS.items()})

    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (1000, round(min((x for contour in outlines[name] for x, _ in contour),
                                                           default=0)))
                                    for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": ICON_FAMILY, "styleName": "Regular",
                            "uniqueFontIdentifier": "%s-Regular;made for the screen" % ICON_FAMILY,
                            "fullName": ICON_FAMILY, "psName": "%s-Regular" % ICON_FAMILY,
                            "version": "Version 1.0"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                     usWeightClass=400, fsSelection=0b1000000)
    builder.setupPost()
    builder.save(target)


def check_font(path, family, style, code_points=()):
    from fontTools.ttLib import TTFont
    font = TTFont(path)
    if font_names(font) != (family, style):
        raise AssetError("reads back as %s %s, not %s %s" % (*font_names(font), family, style))
    missing = [hex(code) for code in code_points if code not in font.getBestCmap()]
    if missing:
        raise AssetError("lacks the glyphs %s" % ", ".join(missing))


def fonts():
    """Every font: file below fonts/, the maker and the check."""
    items = [(name, lambda t, n=name, f=family, s=style: copy_roboto(t, n, f, s),
              lambda t, f=family, s=style: check_font(t, f, s))
             for name, family, style in ROBOTO_FACES]
    items += [(name, lambda t, src=source, f=family, s=style, w=weight: make_renamed(t, src, f, s, w),
               lambda t, f=family, s=style: check_font(t, f, s, [ord("0"), ord("A")]))
              for name, source, family, style, weight in RENAMED_FACES]
    items.append((ICON_FONT, make_icon_font, lambda t: check_font(t, ICON_FAMILY, "Regular", ICON_GLYPHS)))
    return items


# --- pictures --------------------------------------------------------------

WHITE = (237, 237, 237, 255)
GREY = (124, 124, 124, 255)
CYAN = (24, 206, 255, 255)
CLEAR = (0, 0, 0, 0)


def draw_vts(image, draw):
    draw.rectangle([0, 0, 25, 11], outline=WHITE)
    for x in (5, 12, 19):
        draw.rectangle([x, 3, x + 2, 8], fill=WHITE)


def draw_rack(image, draw):
    for y in (0, 4, 8):
        draw.rectangle([0, y, 12, y + 2], fill=WHITE)


def draw_plus(image, draw):
    draw.rectangle([5, 1, 7, 10], fill=WHITE)
    draw.rectangle([2, 5, 10, 6], fill=WHITE)


def draw_minus(image, draw):
    draw.rectangle([2, 5, 10, 6], fill=WHITE)


def arrow(draw, left, top, colour):
    draw.rectangle([left + 26, top + 8, left + 37, top + 34], fill=colour)
    draw.polygon([(left + 14, top + 32), (left + 49, top + 32), (left + 31, top + 50)], fill=colour)
    draw.rectangle([left + 12, top + 54, left + 51, top + 58], fill=colour)


def draw_download(image, draw):
    arrow(draw, 0, 0, WHITE)


def draw_download_strip(image, draw):
    # Three frames: the arrow falls a little further in each.
    for frame_index in range(3):
        arrow(draw, 64 * frame_index, frame_index * 3 - 3, [WHITE, GREY, CYAN][frame_index])


def draw_alert(image, draw):
    draw.polygon([(32, 4), (61, 58), (3, 58)], fill=(251, 65, 62, 255))
    draw.rectangle([29, 20, 34, 42], fill=WHITE)
    draw.rectangle([29, 47, 34, 52], fill=WHITE)


def draw_checkmark(image, draw):
    draw.ellipse([2, 2, 61, 61], fill=(82, 250, 82, 255))
    draw.line([(17, 33), (28, 44), (47, 22)], fill=(0, 0, 0, 255), width=6)


def logo_painter(name):
    """The host software's name in capitals, as large as the picture holds,
    ending at the picture's right edge, where the info bar aligns it."""
    def draw_logo(image, draw):
        from PIL import ImageFont
        width, height = image.size
        path = os.path.join(font_dirs["roboto"], "Roboto-Medium.ttf")
        size = height
        while True:
            font = ImageFont.truetype(path, size)
            left, top, right, bottom = draw.textbbox((0, 0), name, font=font)
            if (right - left <= width and bottom - top <= height) or size <= 6:
                break
            size -= 1
        draw.text((width - right, (height - (bottom - top)) / 2 - top), name, font=font, fill=WHITE)
    return draw_logo


# The pages centre a plug-in's name on a banner between 212 pixels from
# either side; the rings stay in the margins.
NAME_MARGIN = 212


def banner_painter(index):
    hue = (index * 47) % 360

    def draw_banner(image, draw):
        import colorsys
        width, height = image.size
        for x in range(0, width, 4):
            r, g, b = colorsys.hsv_to_rgb(((hue + 60 * x / width) % 360) / 360, 0.6, 0.25 + 0.35 * x / width)
            draw.rectangle([x, 0, x + 3, height - 1], fill=(int(r * 255), int(g * 255), int(b * 255), 255))
        for cx in (60, 152, width - 152, width - 60):
            draw.ellipse([cx - 40, 66, cx + 40, 146], outline=WHITE, width=3)
    return draw_banner


def draw_soft_bands(image, draw):
    """Soft vertical colour bands: the DAW page's banner when the DAW has none of its own."""
    import colorsys
    width, height = image.size
    for x in range(width):
        t = x / width
        hue = (200 + 120 * t) % 360
        value = 0.22 + 0.12 * (1 + math.sin(2 * math.pi * 3 * t)) / 2
        r, g, b = colorsys.hsv_to_rgb(hue / 360, 0.55, value)
        draw.line([(x, 0), (x, height - 1)], fill=(int(r * 255), int(g * 255), int(b * 255), 255))


def draw_stripes(image, draw):
    """Thin diagonal stripes on black: the banner shown where a plug-in has none."""
    width, height = image.size
    draw.rectangle([0, 0, width - 1, height - 1], fill=(0, 0, 0, 255))
    for x in range(-height, width, 12):
        draw.line([(x, height - 1), (x + height - 1, 0)], fill=(47, 47, 47, 255), width=1)


def as_mask(painter):
    """The symbol cut out of opaque black, so that the colour behind it shows
    through the symbol, as brightly as the symbol was drawn."""
    def draw_mask(image, draw):
        from PIL import Image, ImageChops, ImageDraw
        symbol = Image.new("RGBA", image.size, CLEAR)
        painter(symbol, ImageDraw.Draw(symbol))
        brightness = symbol.convert("L").point(lambda v: min(255, v * 255 // WHITE[0]))
        cut = ImageChops.multiply(symbol.getchannel("A"), brightness)
        draw.rectangle([0, 0, image.size[0] - 1, image.size[1] - 1], fill=(0, 0, 0, 255))
        image.putalpha(ImageChops.invert(cut))
    return draw_mask


def draw_folder(image, draw):
    draw.rectangle([0, 0, 175, 87], fill=(33, 33, 33, 255))
    draw.polygon([(58, 22), (80, 22), (86, 30), (118, 30), (118, 66), (58, 66)], fill=GREY)


def draw_checkbox_empty(image, draw):
    draw.rounded_rectangle([1, 1, 22, 22], radius=3, outline=WHITE, width=2)


def draw_checkbox_checked(image, draw):
    draw.rounded_rectangle([1, 1, 22, 22], radius=3, fill=WHITE)
    draw.line([(6, 12), (10, 16), (18, 7)], fill=(0, 0, 0, 255), width=3)


def draw_knob(image, draw):
    # Two concentric circles.
    draw.ellipse([4, 4, 79, 79], outline=WHITE, width=3)
    draw.ellipse([24, 24, 59, 59], outline=WHITE, width=3)


def draw_touchstrip(image, draw):
    # A horizontal strip, as wide as the picture, centred upright.
    draw.rounded_rectangle([4, 32, 79, 51], radius=6, outline=WHITE, width=3)


def draw_wheel(image, draw):
    draw.rounded_rectangle([26, 4, 57, 79], radius=10, outline=WHITE, width=3)
    for y in range(14, 74, 10):
        draw.line([(31, y), (52, y)], fill=GREY, width=2)


def draw_pedal(image, draw):
    draw.polygon([(6, 80), (36, 80), (32, 8), (10, 8)], outline=WHITE, width=3)


def draw_tap_tempo(image, draw):
    draw.ellipse([16, 16, 79, 79], outline=WHITE, width=4)
    draw.ellipse([38, 38, 57, 57], fill=WHITE)


def curve(draw, function, colour=WHITE):
    points = [(8 + x, 48 - 30 * function(x / 80)) for x in range(81)]
    draw.line(points, fill=colour, width=3)


def waveform_painter(kind):
    import random
    base = kind.rstrip("0123456789")
    variant = int(kind[len(base):] or 1)
    shapes = {
        "sine": lambda t: math.sin(2 * math.pi * t * variant),
        "saw": lambda t: 1 - 2 * ((t * variant) % 1),
        "square": lambda t: 1 if (t * variant) % 1 < 0.5 else -1,
        "triangle": lambda t: 1 - 4 * abs(((t * variant) % 1) - 0.5),
        "pwm": lambda t: 1 if (t * 2) % 1 < 0.25 else -1,
        "wavetable": lambda t: math.sin(2 * math.pi * t) * math.cos(2 * math.pi * t * (variant + 1)),
        "complex": lambda t: 0.6 * math.sin(2 * math.pi * t) + 0.4 * math.sin(6 * math.pi * t),
        "default": lambda t: 0.8 * math.sin(2 * math.pi * t),
    }

    def draw_waveform(image, draw):
        if base == "noise":
            generator = random.Random(7)
            values = [generator.uniform(-1, 1) for _ in range(41)]
            curve(draw, lambda t: values[int(t * 40)])
        else:
            curve(draw, shapes[base])
    return draw_waveform


def filter_painter(kind):
    # A rough magnitude response over the picture's width, 0 is the middle line.
    def response(t):
        bump = math.exp(-((t - 0.5) ** 2) / 0.01)
        step = 1 / (1 + math.exp(-(t - 0.5) * 16))
        shapes = {
            "low_pass": 0.5 - step, "hi_pass": step - 0.5, "band_pass": bump - 0.5, "band_reject": 0.5 - bump,
            "bell": 0.8 * bump, "bandshelf": 0.6 * (step - step * step * 2),
            "analoghi_shelf": 0.5 * step, "analoglo_shelf": 0.5 * (1 - step),
            "baxandallhi_shelf": 0.4 * step, "baxandalllo_shelf": 0.4 * (1 - step),
            "comb": 0.5 * math.cos(2 * math.pi * 6 * t), "all_pass": 0.0, "prop_q": bump * 0.9 - 0.2,
            "resonant_lo_pass": 0.5 - step + 0.6 * bump, "resonanthi_pass": step - 0.5 + 0.6 * bump,
            "default": 0.3 * math.sin(math.pi * t),
        }
        return shapes[kind]

    def draw_filter(image, draw):
        draw.line([(8, 48), (88, 48)], fill=GREY, width=1)
        curve(draw, response)
    return draw_filter


def make_picture(target, size, painter):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", size, CLEAR)
    painter(image, ImageDraw.Draw(image))
    if target.endswith(".png"):
        image.save(target, "PNG")
    else:
        image.save(target, "WEBP", lossless=True)


def check_picture(path, size):
    from PIL import Image
    with Image.open(path) as image:
        expected = "PNG" if path.endswith(".png") else "WEBP"
        if image.format != expected or image.size != size:
            raise AssetError("reads back as %s %dx%d, not %s %dx%d" % (image.format, *image.size, expected, *size))


# --- driver ----------------------------------------------------------------

def assets():
    """(relative path, maker, check) for every file."""
    items = [("fonts/" + name, make, check) for name, make, check in fonts()]
    items += [("images/" + name, lambda t, s=size, p=painter: make_picture(t, s, p),
               lambda t, s=size: check_picture(t, s))
              for name, size, painter in pictures()]
    return items


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--list", action="store_true", help="print the files it makes")
    group.add_argument("--out", help="folder to write them into")
    parser.add_argument("--roboto-dir", default=ROBOTO_DIR, help="the faces of fonts-roboto-unhinted")
    parser.add_argument("--dejavu-dir", default=DEJAVU_DIR, help="the faces of fonts-dejavu-core")
    arguments = parser.parse_args()
    font_dirs.update(roboto=arguments.roboto_dir, dejavu=arguments.dejavu_dir)
    items = assets()
    if arguments.list:
        print("\n".join(path for path, _, _ in items))
        return 0
    failures = []
    for path, make, check in items:
        target = os.path.join(arguments.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        partial = target + ".partial"
        try:
            make(partial)
            check(partial)
            os.replace(partial, target)
        except Exception as error:  # every failure names its file
            failures.append("cannot make %s: %s" % (path, error))
            for stale in (partial, target):
                if os.path.exists(stale):
                    os.remove(stale)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
