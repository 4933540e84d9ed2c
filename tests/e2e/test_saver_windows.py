"""The test window (/t), the preview (/p) inside a window of another program, the inert
and password switches, and the error box that drifts over a window without a document."""
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import (DESKTOP, DIALOG_DRIVER, BLACK, CYAN, HOOKS_SCR, LIBRARY_LOADER, MAGENTA,  # noqa: E402
                           PLANTED_LIBRARY, PREVIEW_HOST, SCR, HookLog, colour_share, drive, pixels, wait_until,
                           white_box)

MEDIA_NOT_FOUND = str(0x8200000B)


class TestWindow(unittest.TestCase):
    def test_framed_600_by_400_window_ignores_keys_and_clicks_and_ends_when_closed(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SCR, "/t")
            window = s.wait_for_window("Glimmerforge")
            self.assertIn("600x400", s.xdotool("getwindowgeometry", window))
            time.sleep(1)
            s.xdotool("mousemove", "--window", window, "300", "200")
            for key in ("space", "Escape", "a"):
                s.key(key)
            s.click(1)
            for x in range(10, 400, 40):
                s.move_mouse(x, 200)
            time.sleep(1)
            self.assertTrue(run.running())
            s.close_window(window)
            self.assertEqual(run.wait(timeout=30), 0)

    def test_a_suspend_request_ends_the_test_window(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SCR, "/t")
            s.wait_for_window("Glimmerforge")
            s.start(DIALOG_DRIVER, "post:0x218:4").wait(timeout=30)  # WM_POWERBROADCAST, PBT_APMSUSPEND
            self.assertEqual(run.wait(timeout=30), 0)

    def test_the_error_box_moves_and_turns_at_the_edges(self):
        # The test build carries no document (and with no hooks asked for it runs as the
        # shipped saver), so this stays the missing-document path once the saver has one.
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(HOOKS_SCR, "/t")
            window = s.wait_for_window("Glimmerforge")
            geometry = s.xdotool("getwindowgeometry", window)
            x0, y0 = (int(v) for v in geometry.split("Position: ")[1].split()[0].split(","))
            client = (x0, y0, x0 + 600, y0 + 400)
            first = None
            self.assertTrue(wait_until(lambda: white_box(pixels(s), client) is not None, timeout=20))
            # 300 by 150, white, framed by the black window, the message in the middle.
            seen = []
            for _ in range(12):
                shot = pixels(s)
                box = white_box(shot, client)
                seen.append(box)
                time.sleep(0.5)
            first = seen[0]
            width, height = first[2] - first[0], first[3] - first[1]
            self.assertLessEqual(abs(width - 298), 2)  # inside its one-pixel black frame
            self.assertLessEqual(abs(height - 148), 2)
            lefts = [b[0] for b in seen]
            # 60 pixels a second across a 600-pixel window: it moves between shots, reaches
            # the right edge within three seconds and comes back.
            self.assertNotEqual(lefts[0], lefts[1])
            peak = max(lefts)
            # Sampled every half second (30 pixels), the box came within reach of the edge.
            self.assertGreaterEqual(max(b[2] for b in seen), client[2] - 40)
            self.assertLess(lefts[-1], peak)
            self.assertLessEqual(max(b[2] for b in seen), client[2])
            # Pixels of the box between white and black are the message's text.
            shot = pixels(s)
            box = white_box(shot, client)
            inner = shot.crop((box[0] + 20, box[1] + 40, box[2] - 20, box[3] - 40))
            self.assertLess(colour_share(inner, (0, 0, inner.width, inner.height), (255, 255, 255)), 0.99)
            self.assertGreater(colour_share(shot, client, BLACK), 0.7)
            s.close_window(window)
            self.assertEqual(run.wait(timeout=30), 0)

    def test_a_device_reset_invalidates_and_restores_and_the_run_goes_on(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                run = s.start(HOOKS_SCR, "/t", env=log.env("clear reset-after=60"))
                window = s.wait_for_window("Glimmerforge")
                log.wait_for("restored")
                steps = log.steps()
                self.assertEqual([st for st in steps if st in ("invalidated", "reset", "restored")],
                                 ["invalidated", "reset", "restored"])
                # After the reset the test build clears to cyan: frames go on after restore.
                geometry = s.xdotool("getwindowgeometry", window)
                x0, y0 = (int(v) for v in geometry.split("Position: ")[1].split()[0].split(","))
                self.assertTrue(wait_until(
                    lambda: colour_share(pixels(s), (x0, y0, x0 + 600, y0 + 400), CYAN) > 0.999))
                self.assertTrue(run.running())
                s.close_window(window)
                self.assertEqual(run.wait(timeout=30), 0)
                self.assertNotIn("reset failed", log.steps())
        finally:
            log.close()


    def test_a_failed_reset_shows_its_own_message(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                run = s.start(HOOKS_SCR, "/t", env=log.env("clear reset-after=30 reset-fail"))
                window = s.wait_for_window("Glimmerforge")
                log.wait_for("error box")
                steps = log.steps()
                self.assertIn("reset failed", steps)
                self.assertIn(f"error box 0 150 125 300 150 {0x8200000C}", steps)
                self.assertTrue(run.running())
                s.close_window(window)
                self.assertEqual(run.wait(timeout=30), 0)
        finally:
            log.close()

    def test_an_exception_while_restoring_shows_the_media_message(self):
        # The test build draws plain frames and reads no document here, so the message can
        # only come from the restore's own failure.
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                run = s.start(HOOKS_SCR, "/t", env=log.env("clear restore-throws"))
                window = s.wait_for_window("Glimmerforge")
                log.wait_for("error box")
                self.assertIn(f"error box 0 150 125 300 150 {MEDIA_NOT_FOUND}", log.steps())
                geometry = s.xdotool("getwindowgeometry", window)
                x0, y0 = (int(v) for v in geometry.split("Position: ")[1].split()[0].split(","))
                self.assertTrue(wait_until(lambda: white_box(pixels(s), (x0, y0, x0 + 600, y0 + 400)) is not None,
                                           timeout=20))
                self.assertTrue(run.running())
                s.close_window(window)
                self.assertEqual(run.wait(timeout=30), 0)
        finally:
            log.close()


class Preview(unittest.TestCase):
    def host_output(self, run) -> dict[str, str]:
        out = {}
        for line in run.output().splitlines():
            if line.startswith("host window "):
                out["started"] = line.split()[-1]
            elif line.startswith("child window: "):
                out["child"] = line[len("child window: "):].strip()
            elif line.startswith("saver exit: "):
                out["exit"] = line.split()[-1]
        return out

    def test_the_preview_draws_in_the_given_window_after_half_a_second_and_ends_with_it(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                host = s.start(PREVIEW_HOST, str(HOOKS_SCR), "3", env=log.env("clear"))
                self.assertEqual(host.wait(timeout=60), 0)
                out = self.host_output(host)
                self.assertEqual(out.get("child"), "D3DSaverWndClass 320x240")
                self.assertEqual(out.get("exit"), "0")
                steps = log.steps()
                self.assertIn("device 0 0 320 240 1", steps)  # a windowed device of the preview's size
                self.assertIn("presented unit 0", steps)
                self.assertEqual(steps[-1], "shutdown")
                # Direct3D is taken only after the 500 ms wait.
                self.assertGreaterEqual(log.ticks("device")[0] - int(out["started"]), 500)
        finally:
            log.close()

    def test_without_a_document_the_message_fills_the_preview(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                host = s.start(PREVIEW_HOST, str(HOOKS_SCR), "3", env=log.env(""))
                self.assertEqual(host.wait(timeout=60), 0)
                self.assertIn(f"error box 0 0 0 320 240 {MEDIA_NOT_FOUND}", log.steps())
                self.assertEqual(log.steps()[-1], "shutdown")
        finally:
            log.close()

    def test_a_missing_zero_or_garbage_handle_ends_cleanly(self):
        with Session(DESKTOP, private_prefix=True) as s:
            for args in (["/p"], ["/p", "0"], ["/p", "98765"], ["/p:xyz"], ["/p", "99999999999999999999999"]):
                with self.subTest(args=args):
                    run = s.start(SCR, *args)
                    self.assertEqual(run.wait(timeout=30), 0)
                    self.assertEqual(s.find_windows("Glimmerforge"), [])


class NoWindow(unittest.TestCase):
    """When the system cannot give the saver its window (under Wine, a desktop that is not
    up in time) there is nothing to draw the error box in."""

    def test_a_full_screen_or_test_run_says_why_it_ends(self):
        with Session(DESKTOP) as s:
            for switch in ("/s", "/t"):
                with self.subTest(switch=switch):
                    saver = s.start(HOOKS_SCR, switch, env={"ZV_TEST_HOOKS": "no-window"})
                    # The message box is a dialog with the saver's title; its text is control 65535.
                    seen = drive(s, "find:Glimmerforge", "text:65535", "press:1", "gone")
                    self.assertEqual(saver.wait(timeout=30), 0)
                    self.assertEqual(seen["text 65535"], "There was an unspecified problem with this screen saver.")

    def test_a_preview_ends_quietly(self):
        # Its window belongs to the display settings, which are gone or going.
        with Session(DESKTOP) as s:
            host = s.start(PREVIEW_HOST, str(HOOKS_SCR), "3", env={"ZV_TEST_HOOKS": "no-window"})
            self.assertEqual(host.wait(timeout=60), 0)
            self.assertIn("saver exit: 0", host.output())
            self.assertEqual(s.find_windows("Glimmerforge"), [])


class OtherSwitches(unittest.TestCase):
    def test_inert_and_password_switches_end_at_once_without_a_window(self):
        with Session(DESKTOP, private_prefix=True) as s:
            for switch in ("/r", "-R", "/a"):
                with self.subTest(switch=switch):
                    run = s.start(SCR, switch)
                    self.assertEqual(run.wait(timeout=30), 0)
                    self.assertEqual(s.find_windows(), [])

    def test_password_switch_without_the_password_library(self):
        with Session(DESKTOP, private_prefix=True) as s:
            run = s.start(SCR, "/a", env={"WINEDLLOVERRIDES": s.env()["WINEDLLOVERRIDES"] + ";mpr=d"})
            self.assertEqual(run.wait(timeout=30), 0)
            self.assertEqual(s.find_windows(), [])

    def test_an_mpr_dll_planted_beside_the_program_is_never_loaded(self):
        with Session(DESKTOP, private_prefix=True) as s, tempfile.TemporaryDirectory() as folder:
            folder = Path(folder)
            shutil.copy(SCR, folder / "zentavo.scr")
            shutil.copy(LIBRARY_LOADER, folder / "library_loader.exe")
            shutil.copy(PLANTED_LIBRARY, folder / "MPR.DLL")
            mark = folder / "planted.mark"
            # Native first: a library found by the search would be the planted one, not Wine's.
            env = {"WINEDLLOVERRIDES": s.env()["WINEDLLOVERRIDES"] + ";mpr=n,b",
                   "ZV_PLANTED_MARK": "Z:" + str(mark).replace("/", "\\")}
            run = s.start(folder / "zentavo.scr", "/a", env=env)
            self.assertEqual(run.wait(timeout=30), 0)
            self.assertFalse(mark.exists(), "the saver loaded the MPR.DLL beside it")
            # The planted library is what an ordinary load from that folder takes.
            loader = s.start(folder / "library_loader.exe", "MPR.DLL", env=env)
            self.assertEqual(loader.wait(timeout=30), 0)
            self.assertTrue(mark.exists(), "an ordinary load did not take the planted library")

    def test_a_password_cpl_planted_beside_the_program_is_never_loaded(self):
        # A full-screen run on the Windows 9x family with its password asked for loads the
        # password library: Wine reports that family for a program it is told is on 98.
        with Session(DESKTOP, private_prefix=True) as s, tempfile.TemporaryDirectory() as folder:
            folder = Path(folder)
            shutil.copy(SCR, folder / "zentavo.scr")
            shutil.copy(LIBRARY_LOADER, folder / "library_loader.exe")
            shutil.copy(PLANTED_LIBRARY, folder / "PASSWORD.CPL")
            for key, value, kind, data in (
                    (r"HKCU\Software\Wine\AppDefaults\zentavo.scr", "Version", "REG_SZ", "win98"),
                    (r"HKCU\Control Panel\Desktop", "ScreenSaveUsePassword", "REG_DWORD", "1")):
                subprocess.run(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"],
                               env=s.env(), capture_output=True, check=True, timeout=60)
            mark = folder / "planted.mark"
            env = {"ZV_PLANTED_MARK": "Z:" + str(mark).replace("/", "\\")}
            run = s.start(folder / "zentavo.scr", "/s", env=env)
            s.wait_for_window()
            time.sleep(1)
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)
            self.assertFalse(mark.exists(), "the saver loaded the PASSWORD.CPL beside it")
            loader = s.start(folder / "library_loader.exe", "PASSWORD.CPL", env=env)
            self.assertEqual(loader.wait(timeout=30), 0)
            self.assertTrue(mark.exists(), "an ordinary load did not take the planted library")


if __name__ == "__main__":
    unittest.main(verbosity=2)
