"""The music playlist: a test build whose document carries two embedded tones (440 Hz and
1000 Hz, 1.5 s each) plays them in turn behind the show, keeps their temporary copies only
while it runs, goes on after a device reset, and stays silent but sound without an audio
device or in a preview."""
import re
import sys
import time
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from saver_runner import Session  # noqa: E402
from shell_support import DESKTOP, PREVIEW_HOST, TEST_BIN, HookLog  # noqa: E402

MUSIC_SCR = TEST_BIN / "zentavo_music.scr"
TONES = {"A": 440.0, "B": 1000.0}
RATE = 48000  # what Wine's audio driver opens ALSA with here (32-bit float stereo)


def capture_each_stream(session) -> Path:
    """Points ALSA's default device at one raw file per opened stream, named by the
    system's uptime at the open: each stream opened rewrites the harness's single file, and
    a DirectShow audio renderer may open a stream of its own."""
    streams = session.env_dir / "streams"
    streams.mkdir()
    (session.env_dir / "home" / ".asoundrc").write_text(
        'pcm.!default { type file slave.pcm "null" format "raw" '
        f'file "| read up rest < /proc/uptime; exec cat > {streams}/stream-$up.raw" }}\n'
        "pcm.null { type null }\n")
    return streams


def tone_windows(path: Path) -> str:
    """The test tone of each 0.1 s window of a stream, in order: its letter, or nothing
    for a silent window or one of another sound."""
    raw = path.read_bytes()
    left = np.frombuffer(raw[:len(raw) // 8 * 8], dtype="<f4").astype(np.float64)[0::2]
    n = RATE // 10
    letters = []
    for start in range(0, len(left) - n, n):
        window = left[start:start + n]
        if not np.all(np.isfinite(window)) or np.sqrt((window ** 2).mean()) < 1e-3:
            continue
        peak = np.abs(np.fft.rfft(window * np.hanning(n))).argmax() * RATE / n
        letters += [name for name, frequency in TONES.items() if abs(peak - frequency) < 30]
    return "".join(letters)


def tones_in_order(streams: Path) -> list[str]:
    """The tones heard, one entry per stretch of the same tone of at least three windows,
    through every stream in the order they opened."""
    opened = sorted(streams.glob("stream-*.raw"), key=lambda p: float(p.stem.split("-", 1)[1]))
    heard = "".join(tone_windows(p) for p in opened)
    stretches = [m.group(0) for m in re.finditer(r"A+|B+", heard)]
    order = []
    for stretch in stretches:
        if len(stretch) >= 3 and (not order or order[-1] != stretch[0]):
            order.append(stretch[0])
    return order


def temp_copies(session) -> list[Path]:
    return sorted((session.env_dir / "prefix" / "drive_c" / "users").glob("**/zv*-tone_*.mp3"))


def played_tracks(log: HookLog) -> list[str]:
    return [step for step in log.steps() if step.startswith("track ")]


class MusicPlaylist(unittest.TestCase):
    def test_two_tracks_play_in_turn_and_their_copies_live_only_while_the_saver_runs(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                streams = capture_each_stream(s)
                run = s.start(MUSIC_SCR, "/s", env=log.env(""))
                s.wait_for_window("Glimmerforge")
                log.wait_for("track 0", timeout=60)
                copies = temp_copies(s)
                self.assertEqual([p.name.split("-", 2)[2] for p in copies], ["tone_a.mp3", "tone_b.mp3"])
                self.assertEqual(len({p.parent for p in copies}), 1)
                self.assertEqual(copies[0].parent.name, "Temp")
                time.sleep(7)
                s.key("space")
                self.assertEqual(run.wait(timeout=30), 0)
                self.assertEqual(temp_copies(s), [], "the temporary copies outlived the saver")
                order = tones_in_order(streams)
            self.assertEqual(played_tracks(log)[:4], ["track 0 1", "track 1 1", "track 0 1", "track 1 1"])
            self.assertGreaterEqual(len(order), 4, order)
            self.assertEqual(order[:4], ["A", "B", "A", "B"], order)
            # Each track started when the one before had played its 1.5 s.
            gaps = np.diff(log.ticks("track")[:4]) / 1000
            self.assertTrue(all(1.2 <= g <= 4.0 for g in gaps), gaps)
        finally:
            log.close()

    def test_the_music_goes_on_after_a_device_reset(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                capture_each_stream(s)
                run = s.start(MUSIC_SCR, "/t", env=log.env("reset-after=40"))
                window = s.wait_for_window("Glimmerforge")
                log.wait_for("restored", timeout=60)
                time.sleep(5)
                s.close_window(window)
                self.assertEqual(run.wait(timeout=60), 0)
                self.assertEqual(temp_copies(s), [])
            steps = log.steps()
            after = [step for step in steps[steps.index("restored"):] if step.startswith("track ")]
            # The restore moves to the next track on a graph built anew, whose completion
            # is reported again and moves on once more.
            self.assertGreaterEqual(len(after), 2, steps)
            self.assertTrue(all(step.endswith(" 1") for step in after), steps)
        finally:
            log.close()


class Silent(unittest.TestCase):
    def test_without_an_audio_device_every_mode_runs_silently_and_ends_cleanly(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True, audio=False) as s:
                self.assertFalse((s.env_dir / "home" / ".asoundrc").exists())
                for switch in ("/s", "/t"):
                    with self.subTest(switch=switch):
                        run = s.start(MUSIC_SCR, switch, env=log.env(""))
                        window = s.wait_for_window("Glimmerforge")
                        log.wait_for("track 0", timeout=60)
                        time.sleep(2)
                        if switch == "/s":
                            s.key("space")
                        else:
                            s.close_window(window)
                        self.assertEqual(run.wait(timeout=30), 0)
                        self.assertEqual(temp_copies(s), [])
                host = s.start(PREVIEW_HOST, str(MUSIC_SCR), "3", env=log.env(""))
                self.assertEqual(host.wait(timeout=60), 0)
                self.assertIn("saver exit: 0", host.output())
            # Nothing claims to play without a device.
            self.assertTrue(played_tracks(log), log.steps())
            self.assertTrue(all(step.endswith(" 0") for step in played_tracks(log)), log.steps())
        finally:
            log.close()

    def test_a_preview_has_no_playlist_graph_yet_writes_and_removes_the_copies(self):
        log = HookLog()
        try:
            with Session(DESKTOP, private_prefix=True) as s:
                streams = capture_each_stream(s)
                host = s.start(PREVIEW_HOST, str(MUSIC_SCR), "4", env=log.env(""))
                log.wait_for("track 0", timeout=60)
                self.assertEqual(len(temp_copies(s)), 2)
                self.assertEqual(host.wait(timeout=60), 0)
                self.assertIn("saver exit: 0", host.output())
                self.assertEqual(temp_copies(s), [])
                self.assertEqual(tones_in_order(streams), [])
            self.assertEqual(played_tracks(log), ["track 0 0", "track 1 0"])  # no graph: neither plays
            self.assertEqual(log.steps()[-1], "shutdown")
        finally:
            log.close()


if __name__ == "__main__":
    unittest.main()
