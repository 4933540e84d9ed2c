"""The settings: dialog 106 with its controls, the display settings 200 and the sound
settings 2214; what OK writes to the registry, what Cancel leaves, and what the next start
reads back."""
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, HOOKS_SCR, SCR, SETTINGS_KEY, HookLog, drive, reg_query  # noqa: E402

TITLE = "Glimmerforge"


def combo_lines(text: str) -> tuple[int, list[str]]:
    sel, lines = text.split(" lines=")
    return int(sel.split("=")[1]), lines.split("|")


class Settings(unittest.TestCase):
    def test_dialogs_write_the_settings_and_the_next_start_reads_them_back(self):
        with Session(DESKTOP, private_prefix=True) as s:
            # No switch at all opens the settings.
            saver = s.start(SCR)
            first = drive(
                s, f"find:{TITLE}", "combo:1023", "text:1006", "text:1007", "text:1017",
                "press:1007", "find:Sound Settings", "track:1021", "check:1022",
                "settrack:1021:50", "setcheck:1022:1", "press:1", "gone",
                f"find:{TITLE}", "press:1006", "find:Display Settings", "text:2002", "text:2003",
                "enabled:2005", "check:2005", "combo:2011", "select:2011:1", "press:1", "gone",
                f"find:{TITLE}", "select:1023:1", "press:1", "gone")
            self.assertEqual(saver.wait(timeout=30), 0)

            # With no values stored: "Fill", the bar at the top (full volume), mute clear.
            self.assertEqual(combo_lines(first["combo 1023"]), (2, ["Stretch", "Fit", "Fill"]))
            self.assertEqual(first["text 1006"], "&Display Settings...")
            self.assertEqual(first["text 1007"], "&Sound Settings...")
            self.assertEqual(first["text 1017"], "Website")
            self.assertEqual(first["track 1021"], "0")
            self.assertEqual(first["check 1022"], "0")
            # The rendering adapter, its note and its modes, "Automatic" first.
            self.assertNotEqual(first["text 2002"], "")
            self.assertEqual(first["text 2003"], "The screen saver can use hardware 3D rendering on this monitor.")
            self.assertEqual(first["enabled 2005"], "1")
            self.assertEqual(first["check 2005"], "0")
            selected, modes = combo_lines(first["combo 2011"])
            self.assertEqual(selected, 0)
            self.assertEqual(modes[0], "Automatic")
            self.assertIn("1280 by 1024, 32 bit color", modes)
            chosen = modes[1]
            width, _, height = chosen.split(",")[0].split()

            values = reg_query(s)
            self.assertEqual(values.get('"PicPos"'), "0x1")
            self.assertEqual(values.get('"SoundVolume"'), "0x32")  # bar in the middle: 50
            self.assertEqual(values.get('"MuteSound"'), "0x1")
            self.assertEqual(values.get("AllScreensSame"), "0x0")
            screen = reg_query(s, SETTINGS_KEY + r"\Screen 1")
            self.assertEqual(screen.get("Width"), hex(int(width)))
            self.assertEqual(screen.get("Height"), hex(int(height)))
            self.assertEqual(screen.get("Format"), hex(22))  # X8R8G8B8
            self.assertEqual(screen.get("Disable Hardware"), "0x0")
            self.assertEqual(len(screen.get("Adapter ID", "")), 32)  # 16 bytes in hex

            # The next start (here with a parent window number) shows what was stored.
            saver = s.start(SCR, "/c:1234")
            again = drive(
                s, f"find:{TITLE}", "combo:1023", "press:1007", "find:Sound Settings", "track:1021",
                "check:1022", "press:2", "gone", f"find:{TITLE}", "press:1006", "find:Display Settings",
                "combo:2011", "select:2011:0", "press:1", "gone", f"find:{TITLE}", "press:2", "gone")
            self.assertEqual(saver.wait(timeout=30), 0)
            self.assertEqual(combo_lines(again["combo 1023"])[0], 1)
            self.assertEqual(again["track 1021"], "50")
            self.assertEqual(again["check 1022"], "1")
            self.assertEqual(combo_lines(again["combo 2011"])[0], 1)
            # Cancel in the settings dialog dropped the change to "Automatic".
            self.assertEqual(reg_query(s, SETTINGS_KEY + r"\Screen 1").get("Width"), hex(int(width)))

            # /c opens the same dialog; Cancel changes nothing.
            before = reg_query(s)
            saver = s.start(SCR, "/c")
            drive(s, f"find:{TITLE}", "select:1023:0", "press:2", "gone")
            self.assertEqual(saver.wait(timeout=30), 0)
            self.assertEqual(reg_query(s), before)


class NoDevice(unittest.TestCase):
    def test_without_a_usable_device_the_settings_show_the_message_instead(self):
        with Session(DESKTOP) as s:
            saver = s.start(HOOKS_SCR, "/c", env={"ZV_TEST_HOOKS": "no-devices"})
            # The message box is a dialog with the saver's title; its text is control 65535.
            seen = drive(s, f"find:{TITLE}", "text:65535", "press:1", "gone")
            self.assertEqual(saver.wait(timeout=30), 0)
            self.assertEqual(seen["text 65535"], "Could not find any compatible Direct3D devices.")

    def test_without_a_usable_device_the_full_screen_run_shows_the_error_box(self):
        with Session(DESKTOP, private_prefix=True) as s:
            log = HookLog()
            try:
                saver = s.start(HOOKS_SCR, "/s", env=log.env("no-devices"))
                log.wait_for("error box")
                self.assertIn(f"error box 0 490 437 300 150 {0x82000003}", log.steps())
                s.key("space")
                self.assertEqual(saver.wait(timeout=30), 0)
            finally:
                log.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
