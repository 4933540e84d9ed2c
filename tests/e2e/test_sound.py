"""Sound items end to end: test builds of the saver whose one slide loops a 440 Hz tone
(item volume 100 or 40) play under Wine into the session's captured ALSA output (raw
16-bit PCM); the user's mute silences them, and without any audio device every mode runs
silently and cleanly."""
import subprocess
import sys
import time
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, PREVIEW_HOST, SETTINGS_KEY, TEST_BIN, HookLog, pixels, white_box  # noqa: E402

LOUD_SCR = TEST_BIN / "zentavo_wav_loud.scr"
QUIET_SCR = TEST_BIN / "zentavo_wav_quiet.scr"

PLAY_SECONDS = 6.0


def rms(path: Path, start: int | None = None, end: int | None = None) -> float:
    """The level (1.0 is full scale) of the captured samples in bytes [start, end), by
    default after the start-up. Wine's mixer hands ALSA 32-bit float samples, which the
    capture keeps as they are."""
    if not path.exists():
        return 0.0
    data = path.read_bytes()
    if start is None:
        start = len(data) // 6
    data = data[start // 4 * 4:end]
    samples = np.frombuffer(data[:len(data) // 4 * 4], dtype="<f4").astype(np.float64)
    return float(np.sqrt(np.mean(samples ** 2))) if samples.size else 0.0


def set_dword(session: Session, name: str, value: int) -> None:
    # The saver's value names carry their quotes.
    subprocess.run(["wine", "reg", "add", SETTINGS_KEY, "/v", f'"{name}"', "/t", "REG_DWORD", "/d", str(value),
                    "/f"], env=session.env(), check=True, capture_output=True, timeout=60)


def play_full_screen(test: unittest.TestCase, scr: Path, mute: bool = False) -> tuple[float, int]:
    """Runs `scr /s` for a few seconds in a private prefix; the level and size of its output."""
    with Session(DESKTOP, private_prefix=True) as s:
        if mute:
            set_dword(s, "MuteSound", 1)
        s.audio_file.unlink(missing_ok=True)
        run = s.start(scr, "/s")
        s.wait_for_window("Glimmerforge")
        time.sleep(PLAY_SECONDS)
        test.assertIsNone(white_box(pixels(s, "box.png")), "the error box appeared")
        s.key("space")
        test.assertEqual(run.wait(timeout=30), 0)
        test.assertFalse(run.crashed())
        size = s.audio_file.stat().st_size if s.audio_file.exists() else 0
        return rms(s.audio_file), size


class WavItems(unittest.TestCase):
    def test_the_tone_plays_and_its_level_follows_the_item_volume(self):
        loud, loud_bytes = play_full_screen(self, LOUD_SCR)
        quiet, _ = play_full_screen(self, QUIET_SCR)
        # Amplitude 0.5 of full scale: an RMS of about 0.35 at volume 100.
        self.assertGreater(loud_bytes, 44100 * 8, "hardly anything was played")
        self.assertGreater(loud, 0.2, f"the tone is missing or faint (RMS {loud:.3f})")
        # Volume 40 is -30 dB: about 0.032 of the amplitude.
        ratio = quiet / loud
        self.assertGreater(ratio, 0.015, f"quiet RMS {quiet:.4f} against {loud:.4f}")
        self.assertLess(ratio, 0.07, f"quiet RMS {quiet:.4f} against {loud:.4f}")

    def test_muted_sound_is_silent(self):
        level, size = play_full_screen(self, LOUD_SCR, mute=True)
        self.assertGreater(size, 0, "the device was not opened")
        self.assertLess(level, 1e-4, f"muted output has RMS {level:.6f}")


class AcrossAReset(unittest.TestCase):
    def test_after_a_device_reset_the_user_volume_plays_again(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                set_dword(s, "SoundVolume", 60)  # -20 dB: a tenth of the amplitude
                run = s.start(LOUD_SCR, "/t", env=log.env("reset-after=300"))
                window = s.wait_for_window("Glimmerforge")
                log.wait_for("invalidated", timeout=60)
                before = s.audio_file.stat().st_size
                log.wait_for("restored", timeout=60)
                time.sleep(0.5)
                after = s.audio_file.stat().st_size
                time.sleep(3)
                s.close_window(window)
                self.assertEqual(run.wait(timeout=60), 0)
                level_before = rms(s.audio_file, before // 3, before)
                level_after = rms(s.audio_file, after)
            self.assertGreater(level_before, 0.02, f"RMS {level_before:.4f} before the reset")
            self.assertLess(level_before, 0.06, f"RMS {level_before:.4f} before the reset")
            self.assertGreater(level_after / level_before, 0.8, f"RMS {level_after:.4f} after the reset")
            self.assertLess(level_after / level_before, 1.25, f"RMS {level_after:.4f} after the reset")
        finally:
            log.close()


class NoAudioDevice(unittest.TestCase):
    def test_every_mode_runs_silently_and_exits_cleanly(self):
        with Session(DESKTOP, audio=False) as s:
            self.assertFalse((s.env_dir / "home" / ".asoundrc").exists())
            run = s.start(LOUD_SCR, "/s")
            s.wait_for_window("Glimmerforge")
            time.sleep(4)
            self.assertIsNone(white_box(pixels(s, "box.png")), "an error was reported")
            s.key("space")
            self.assertEqual(run.wait(timeout=30), 0)
            self.assertFalse(run.crashed())

            run = s.start(LOUD_SCR, "/t")
            window = s.wait_for_window("Glimmerforge")
            time.sleep(4)
            self.assertIsNone(white_box(pixels(s, "box.png")), "an error was reported")
            s.close_window(window)
            self.assertEqual(run.wait(timeout=60), 0)
            self.assertFalse(run.crashed())

            host = s.start(PREVIEW_HOST, str(LOUD_SCR), "3")
            self.assertEqual(host.wait(timeout=60), 0)
            self.assertIn("saver exit: 0", host.output())
            self.assertFalse(s.audio_file.exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)
