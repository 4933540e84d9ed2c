"""Full-screen runs (/s, /x, -S) of the real saver: a window over the display, frames
presented, and the rules that end the run."""
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import (DESKTOP, DIALOG_DRIVER, HOOKS_SCR, MAGENTA, SCR, HookLog, colour_share, pixels,  # noqa: E402
                           wait_until, white_box)


def saver_running_flag(session) -> int:
    run = session.start(DIALOG_DRIVER, "saverrunning")
    run.wait(timeout=30)
    for line in run.output().splitlines():
        if line.startswith("saverrunning "):
            return int(line.split()[1])
    raise AssertionError(run.output())


# Every run has a Wine prefix (and so a Wine server and desktop) of its own: a full-screen
# run ends when it loses activation, and on the shared prefix the windows of other tests
# and of Wine's own services, on other displays, share its desktop. The private prefix
# also keeps the screensaver-running flag, which is one per server, to this run.
class FullScreen(unittest.TestCase):
    def start_and_wait(self, s, *args, program=SCR, env=None):
        run = s.start(program, *args, env=env)
        window = s.wait_for_window("Glimmerforge")
        self.assertIn("1280x1024", s.xdotool("getwindowgeometry", window))
        return run

    def test_every_full_screen_switch_covers_the_display_and_a_key_ends_it(self):
        for switch in ("/s", "/x", "-S"):
            with self.subTest(switch=switch), Session(DESKTOP, private_prefix=True) as s:
                run = self.start_and_wait(s, switch)
                time.sleep(1.5)
                self.assertTrue(run.running())
                s.key("space")
                self.assertEqual(run.wait(timeout=30), 0)
                self.assertEqual(s.find_windows("Glimmerforge"), [])

    def test_without_a_document_the_error_box_shows_over_black(self):
        # The test build carries no document; with no hooks asked for it runs as the shipped saver.
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                run = self.start_and_wait(s, "/s", program=HOOKS_SCR, env=log.env(""))
                self.assertTrue(wait_until(lambda: white_box(pixels(s)) is not None, timeout=20))
                # 300 by 150 in the middle of 1280 by 1024, the code of the missing media.
                self.assertIn(f"error box 0 490 437 300 150 {0x8200000B}", log.steps())
                s.key("space")
                self.assertEqual(run.wait(timeout=30), 0)
        finally:
            log.close()

    def test_frames_are_presented_over_the_whole_display(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                run = self.start_and_wait(s, "/s", program=HOOKS_SCR, env=log.env("clear"))
                log.wait_for("presented unit 0")
                self.assertIn("device 0 0 1280 1024 0", log.steps())  # full screen, not windowed
                self.assertTrue(wait_until(lambda: colour_share(pixels(s), (0, 0, 1280, 1024), MAGENTA) > 0.999))
                s.key("Escape")
                self.assertEqual(run.wait(timeout=30), 0)
                self.assertEqual(log.steps()[-1], "shutdown")
        finally:
            log.close()

    def test_a_mouse_click_ends_the_run(self):
        for button in (1, 3, 2):
            with self.subTest(button=button), Session(DESKTOP, private_prefix=True) as s:
                run = self.start_and_wait(s, "/s")
                time.sleep(1)
                s.click(button)
                self.assertEqual(run.wait(timeout=30), 0)

    def test_the_sixth_mouse_move_ends_the_run(self):
        with Session(DESKTOP, private_prefix=True) as s:
            s.move_mouse(10, 10)
            run = self.start_and_wait(s, "/s")
            time.sleep(1.5)
            # The window's arrival under the pointer brings one mouse move (at 10, 10) that
            # counts as the first, as it does on Windows. Four more moves to new places and a
            # move back to where the pointer is keep the run going: five counted.
            for x, y in ((100, 100), (100, 100), (200, 150), (300, 200), (300, 200), (400, 250)):
                s.move_mouse(x, y)
                time.sleep(0.3)
                self.assertTrue(run.running(), f"ended at the move to {x}, {y}")
            time.sleep(1)
            self.assertTrue(run.running())
            # The sixth ends it. A busy machine can merge the window's arrival move with the
            # next one (the system keeps only the latest mouse move in a queue), so a few more
            # moves may be needed; the exact count is pinned by the unit tests.
            for x, y in ((500, 300), (600, 350), (700, 400)):
                s.move_mouse(x, y)
                deadline = time.monotonic() + 5
                while run.running() and time.monotonic() < deadline:
                    time.sleep(0.1)
                if not run.running():
                    break
            self.assertEqual(run.wait(timeout=30), 0)

    def test_a_suspend_request_ends_the_run_and_a_resume_notice_does_not(self):
        # Wine under Xvfb sends no power messages; the test posts them as the system would.
        with Session(DESKTOP, private_prefix=True) as s:
            run = self.start_and_wait(s, "/s")
            time.sleep(1)
            s.start(DIALOG_DRIVER, "post:0x218:7").wait(timeout=30)  # PBT_APMRESUMESUSPEND
            time.sleep(1)
            self.assertTrue(run.running())
            s.start(DIALOG_DRIVER, "post:0x218:4").wait(timeout=30)  # PBT_APMSUSPEND
            self.assertEqual(run.wait(timeout=30), 0)

    def test_the_screensaver_running_flag_is_set_during_the_run_and_cleared_after(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = self.start_and_wait(s, "/s")
            # Set when the run begins, once its device is made (after the window appears).
            self.assertTrue(wait_until(lambda: saver_running_flag(s) == 1, timeout=30))
            s.key("a")
            self.assertEqual(run.wait(timeout=30), 0)
            self.assertEqual(saver_running_flag(s), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
