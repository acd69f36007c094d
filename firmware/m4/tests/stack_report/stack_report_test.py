#!/usr/bin/env python3
"""The stack report on a small program compiled for the Cortex-M4: tasks
nest in the dispatch by priority, a masked function counts once, a chain
beyond the stack is an error, and a pointer call or a callback the table
does not cover fails the report."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPORT = os.path.join(HERE, "..", "..", "cmake", "m4_stack_report.py")
GCC, READELF = sys.argv[1], sys.argv[2]

TABLE = """
[groups]
task = @fixture\\.c:rodata\\.capfTasks\\+
callback = @fixture\\.c:rodata\\.capfCallbacks\\+
[calls]
fixture.c:vDispatch = @task
Handler = {handler}
[tasks]
fixture.c:vLowTask = {low}
fixture.c:vHighTask = {high}
[levels]
{levels}
[roots]
Reset_Handler = the start
[masked]
{masked}
[ceiling]
{ceiling}
"""


class StackReport(unittest.TestCase):
    def report(self, defines=(), handler="@callback", low=1, high=2, masked="", ceiling="",
               levels="5 = Handler"):
        with tempfile.TemporaryDirectory() as folder:
            objects = os.path.join(folder, "objects")
            os.mkdir(objects)
            subprocess.run([GCC, "-Os", "-mcpu=cortex-m4", "-mthumb", "-mfpu=fpv4-sp-d16", "-mfloat-abi=hard",
                            "-ffunction-sections", "-fdata-sections", "-fstack-usage", "-fcallgraph-info=su", *[f"-D{d}" for d in defines], "-c",
                            os.path.join(HERE, "fixture.c"), "-o", os.path.join(objects, "fixture.c.obj")],
                           check=True, cwd=folder)
            with open(os.path.join(folder, "table.txt"), "w") as table:
                table.write(TABLE.format(handler=handler, low=low, high=high, masked=masked, ceiling=ceiling,
                                         levels=levels))
            with open(os.path.join(folder, "image.ld"), "w") as script:
                script.write("_stack_size = 0x400;\n")
            with open(os.path.join(folder, "image"), "w") as image:
                image.write("")
            result = subprocess.run(
                [sys.executable, REPORT, "--image", os.path.join(folder, "image"), "--objects", objects,
                 "--source-dir", HERE, "--table", os.path.join(folder, "table.txt"), "--model", "K61",
                 "--readelf", READELF, "--linker-script", os.path.join(folder, "image.ld"),
                 "--dispatch", "fixture.c:vDispatch", "--service", "none"],
                capture_output=True, text=True)
            kept = os.path.exists(os.path.join(folder, "image"))
            with open(os.path.join(objects, "fixture.c.su")) as frames:
                sizes = {line.split("\t")[0].rsplit(":", 1)[1]: int(line.split("\t")[1]) for line in frames}
        return result, kept, sizes

    def test_a_post_nests_only_higher_priorities_and_an_interrupt_adds_its_frame(self):
        result, kept, sizes = self.report()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(kept)
        thread = re.search(r"deepest thread-mode stack (\d+) bytes \(\d+ without the masked functions\), 2 tasks "
                           r"nested in the dispatch "
                           r"\(fixture.c:vLowTask, fixture.c:vHighTask\)", result.stdout)
        self.assertIsNotNone(thread, result.stdout)
        # Reset_Handler, Post, the dispatch, the low task, Post, the dispatch, the high task.
        chain = ["Reset_Handler", "Post", "vDispatch", "vLowTask", "Post", "vDispatch", "vHighTask"]
        self.assertEqual(int(thread.group(1)), sum(sizes[n] for n in chain))
        one = int(re.search(r"thread mode and one interrupt (\d+) bytes", result.stdout).group(1))
        self.assertEqual(one, int(thread.group(1)) + 108 + sizes["Handler"] + sizes["vOnEvent"])

        # The low task's post cannot run a task of a lower priority.
        swapped, _, _ = self.report(low=2, high=1)
        alone = re.search(r"deepest thread-mode stack (\d+) bytes \(\d+ without the masked functions\), 1 tasks nested",
                          swapped.stdout)
        self.assertIsNotNone(alone, swapped.stdout)
        self.assertLess(int(alone.group(1)), int(thread.group(1)))

        # Nor a post under a mutex above every task.
        for ceiling, count in (("", 2), ("fixture.c:vLocked = under the mutex", 1)):
            locked, _, _ = self.report(defines=("WITH_CEILING",), ceiling=ceiling)
            self.assertIn(f"{count} tasks nested in the dispatch", locked.stdout, locked.stderr)

    def test_a_masked_function_counts_once_and_a_chain_beyond_the_stack_fails_the_report(self):
        # The logger below the high task and below the interrupt's callback:
        # masked, it adds its frame once, to the chains without it.
        result, kept, sizes = self.report(defines=("WITH_LOG",), masked="fixture.c:vLog = the logger")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(kept)
        chain = ["Reset_Handler", "Post", "vDispatch", "vLowTask", "Post", "vDispatch", "vHighTask"]
        thread = re.search(r"deepest thread-mode stack (\d+) bytes \((\d+) without the masked", result.stdout)
        self.assertEqual(int(thread.group(1)), sum(sizes[n] for n in chain) + sizes["vLog"])
        self.assertEqual(int(thread.group(2)), sum(sizes[n] for n in chain))
        total = sum(sizes[n] for n in chain) + 108 + sizes["Handler"] + sizes["vOnEvent"] + sizes["vLog"]
        self.assertLessEqual(total, 0x400)
        self.assertIn(f"every level nested {total} bytes (margin {0x400 - total})", result.stdout)
        self.assertNotIn("error", result.stderr)

        # Not masked, the interrupt may nest on the logger: twice its frame,
        # beyond the stack.
        unmasked, kept, _ = self.report(defines=("WITH_LOG",))
        twice = total + sizes["vLog"]
        self.assertGreater(twice, 0x400)
        self.assertEqual(unmasked.returncode, 1, unmasked.stderr)
        self.assertFalse(kept)
        self.assertIn(f"the deepest chain, thread mode and every interrupt level nested, needs {twice} "
                      f"bytes, {twice - 0x400} more than the 1024-byte stack", unmasked.stderr)
        self.assertIn(f"(margin {0x400 - twice})", unmasked.stdout)

    def test_a_level_nested_on_a_handler_without_floating_point_pushes_the_short_frame(self):
        for defines, frame in ((("WITH_HIGHER_LEVEL",), 36), (("WITH_HIGHER_LEVEL", "WITH_FLOAT"), 108)):
            with self.subTest(defines=defines):
                result, _, sizes = self.report(defines=defines, levels="5 = Handler\n3 = HigherHandler")
                self.assertEqual(result.returncode, 0, result.stderr)
                thread = int(re.search(r"deepest thread-mode stack (\d+)", result.stdout).group(1))
                total = int(re.search(r"every level nested (\d+) bytes", result.stdout).group(1))
                self.assertEqual(total, thread + 108 + sizes["Handler"] + sizes["vOnEvent"] + frame
                                 + sizes["HigherHandler"])

    def test_what_the_table_does_not_cover_fails_the_report_and_removes_the_image(self):
        cases = [
            ({"handler": "nothing", "defines": ("WITH_UNNAMED_CALLBACK",)},
             "OtherCall calls through a pointer and the table names no targets for it"),
            ({"handler": "nothing"}, "fixture.c:vOnEvent: its address is taken (fixture.c:rodata.capfCallbacks+0x0)"),
            ({"defines": ("WITH_RECURSION",)}, "recursion: Handler -> fixture.c:vOnTick -> Handler"),
            ({"defines": ("WITH_LOG", "WITH_POST_IN_LOG"), "masked": "fixture.c:vLog = the logger"},
             "fixture.c:vLog runs with interrupts off and reaches the dispatch"),
            ({"ceiling": "fixture.c:vGone = renamed"},
             "the table names functions the image does not have: fixture.c:vGone"),
        ]
        for options, message in cases:
            with self.subTest(message=message):
                result, kept, _ = self.report(**options)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(kept)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
