#!/usr/bin/env python3
"""The asset maker without its DejaVu faces: it fails, names every file it
could not make with the package to install, and leaves none of them behind,
while the files it could make are there."""
import os
import subprocess
import sys
import tempfile

maker = sys.argv[1]
with tempfile.TemporaryDirectory() as out:
    run = subprocess.run([sys.executable, maker, "--out", out, "--dejavu-dir", os.path.join(out, "no-faces")],
                         capture_output=True, text=True)
    failures = []
    if run.returncode != 1:
        failures.append("exit code %d, not 1" % run.returncode)
    for name in ("RobotoMono-Regular.ttf", "RobotoMono-Light.ttf", "RobotoMonoMK3-Regular.ttf",
                 "RobotoMonoMK3-Light.ttf", "MuseoModerno-Regular.ttf"):
        if "cannot make fonts/%s:" % name not in run.stderr:
            failures.append("%s not named" % name)
        if os.path.exists(os.path.join(out, "fonts", name)) or os.path.exists(os.path.join(out, "fonts", name + ".partial")):
            failures.append("%s left behind" % name)
    if "fonts-dejavu-core" not in run.stderr:
        failures.append("the package is not named")
    for made in ("fonts/Roboto-Regular.ttf", "fonts/HW-System-Icons.ttf", "images/VTS.webp"):
        if not os.path.isfile(os.path.join(out, made)):
            failures.append("%s not made" % made)
    for failure in failures:
        print(failure)
    print(run.stderr)
    sys.exit(1 if failures else 0)
