"""Every sound of the pack as Ogg Vorbis: spoken lines, effects and the looping melody.

Spoken lines come from espeak-ng in a bright, friendly voice; effects and music are synthesised
with sox. Everything is made repeatable: sox runs with -R (fixed seeds) and -D (no dither), and
oggenc gets a serial number derived from the file name, so two builds give the same bytes.
"""

import os
import shutil
import subprocess
import tempfile
import zlib

from .job import Job

RATE = "44100"
VOICE = ["-v", "en+f3", "-p", "72", "-s", "145", "-a", "140"]

SPOKEN = {
    "Change the background.ogg": "Change the background!",
    "Shape the nails.ogg": "Shape the nails!",
    "Can i have a nice ring for me.ogg": "Can I have a nice ring for me?",
    "I want the readymade nail art.ogg": "I want the ready-made nail art!",
    "Wow gorgeous.ogg": "Wow, gorgeous!",
    "Wow that's superb.ogg": "Wow, that's superb!",
    "Good one.ogg": "Good one!",
    "Wow that looks nice.ogg": "Wow, that looks nice!",
    "That looks beautiful.ogg": "That looks beautiful!",
    "i want a beautifull nail colour.ogg": "I want a beautiful nail colour!",
    "Can i have a different foundation.ogg": "Can I have a different foundation?",
    "I think i need some artificial nails.ogg": "I think I need some artificial nails!",
    "Need sparkling diamonds.ogg": "Need sparkling diamonds!",
    "Three_3.ogg": "Three!",
    "Two_2.ogg": "Two!",
    "One_1.ogg": "One!",
    "Go.ogg": "Go!",
}

# Effects: a list of sox "synth" layers (duration, synth arguments, extra effects) mixed together.
EFFECTS = {
    "Button.ogg": [(0.09, "sine 1400:700", "fade q 0.002 0.09 0.07 vol 0.6")],
    "Button_Sound_5.ogg": [(0.14, "sine 500:1300", "fade q 0.004 0.14 0.1 vol 0.6"),
                           (0.14, "triangle 1000:2600", "fade q 0.004 0.14 0.12 vol 0.2")],
    "pop up_2.ogg": [(0.3, "sine 260:1000", "fade q 0.01 0.3 0.18 vol 0.7"),
                     (0.3, "sine 520:2000", "fade q 0.01 0.3 0.2 vol 0.2")],
    "number press.ogg": [(0.12, "sine 880", "fade q 0.003 0.12 0.1 vol 0.6"),
                         (0.12, "sine 1760", "fade q 0.003 0.12 0.11 vol 0.2")],
    "balloon pop.ogg": [(0.16, "pinknoise", "lowpass 3000 fade q 0.001 0.16 0.14 vol 0.9"),
                        (0.1, "sine 180:60", "fade q 0.001 0.1 0.08 vol 0.7")],
    "gun shot.ogg": [(0.22, "square 1900:250", "lowpass 4000 fade q 0.002 0.22 0.18 vol 0.35"),
                     (0.22, "sine 1900:250", "fade q 0.002 0.22 0.18 vol 0.4")],
    "Bow release.ogg": [(0.35, "pluck 110", "fade q 0.001 0.35 0.3 vol 0.9"),
                        (0.25, "whitenoise", "highpass 2500 fade q 0.05 0.25 0.2 vol 0.25")],
    "Monster  kill (1).ogg": [(0.32, "brownnoise", "lowpass 1200 fade q 0.002 0.32 0.28 vol 0.9"),
                              (0.3, "sine 400:80", "fade q 0.002 0.3 0.25 vol 0.6")],
    "Monster  kill (2).ogg": [(0.35, "sine 900:120", "tremolo 30 60 fade q 0.002 0.35 0.3 vol 0.7"),
                              (0.2, "pinknoise", "lowpass 2000 fade q 0.002 0.2 0.18 vol 0.5")],
    "Cycle passing.ogg": [(0.2, "sine 120:50", "fade q 0.002 0.2 0.18 vol 0.9"),
                          (0.6, "sine 2100", "tremolo 18 70 fade q 0.005 0.6 0.5 vol 0.3"),
                          (0.6, "sine 2650", "tremolo 18 70 fade q 0.005 0.6 0.5 vol 0.2")],
    "time collect.ogg": [(0.5, "square 988", "delay 0 fade q 0.002 0.1 0.02 vol 0.25"),
                         (0.5, "square 1319", "delay 0.08 fade q 0.002 0.5 0.35 vol 0.25")],
}

# Melodic effects: notes as (start seconds, duration, pitch) played with a plucked voice.
JINGLES = {
    "Ring.ogg": [(0.0, 0.6, "E6"), (0.1, 0.7, "B6"), (0.2, 0.8, "E7")],
    "Background.ogg": [(0.0, 0.3, "C6"), (0.06, 0.3, "E6"), (0.12, 0.3, "G6"), (0.18, 0.3, "C7"),
                       (0.24, 0.5, "E7")],
    "Hand colour.ogg": [(0.0, 0.35, "G5"), (0.08, 0.35, "B5"), (0.16, 0.35, "D6"), (0.24, 0.6, "G6")],
    "Nail .ogg": [(0.0, 0.3, "A6"), (0.12, 0.5, "E7")],
    "Texture.ogg": [(0.0, 0.3, "C7"), (0.05, 0.3, "A6"), (0.1, 0.3, "F6"), (0.15, 0.3, "D6"),
                    (0.2, 0.6, "A5")],
    "Partical.ogg": [(0.0, 0.3, "C6"), (0.07, 0.3, "G6"), (0.14, 0.3, "C7"), (0.21, 0.3, "G6"),
                     (0.28, 0.6, "C7")],
    "Tessaloo.ogg": [(0.0, 0.3, "C5"), (0.15, 0.3, "E5"), (0.3, 0.3, "G5"), (0.45, 0.3, "C6"),
                     (0.6, 0.25, "A5"), (0.75, 0.9, "C6"), (0.75, 0.9, "E6")],
}

BEAT = 0.6
# The background melody: one note (or None) per beat, 8 bars of 4, and one bass note per bar.
MELODY = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5", "E5", "G5", "A5", "C6", "A5", "G5", "E5", None,
          "D5", "E5", "G5", "E5", "D5", "C5", "D5", "E5", "G5", "A5", "G5", "E5", "D5", "D5", "C5", None]
BASS = ["C3", "A2", "F2", "G2", "C3", "A2", "F2", "G2"]


def _run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _sox(*args):
    _run(["sox", "-R", "-D", "-q"] + [str(a) for a in args])


def _encode(wav, out_path):
    serial = zlib.crc32(os.path.basename(out_path).encode("utf-8")) & 0x7FFFFFFF
    _run(["oggenc", "-Q", "-q", "4", "-s", str(serial), "-o", out_path, wav])


def _layer(tmp, i, dur, synth, effects):
    path = os.path.join(tmp, "layer%d.wav" % i)
    _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", dur, *synth.split(), *effects.split())
    return path


def _mix(tmp, layers, out_wav):
    if len(layers) == 1:
        shutil.copy(layers[0], out_wav)
    else:
        _sox("-m", *layers, out_wav, "norm", "-2")


def make_spoken(out_dir, name, text):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        _run(["espeak-ng"] + VOICE + ["-w", raw, text])
        wav = os.path.join(tmp, "voice.wav")
        # a touch brighter and fuller, with a little room around the words
        _sox(raw, "-r", RATE, "-c", "1", "-b", "16", wav, "pitch", "120", "treble", "4", "silence", "1", "0.01",
             "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse", "pad", "0.03", "0.08", "norm", "-1")
        _encode(wav, os.path.join(out_dir, name))


def make_effect(out_dir, name, layers):
    with tempfile.TemporaryDirectory() as tmp:
        paths = [_layer(tmp, i, d, s, e) for i, (d, s, e) in enumerate(layers)]
        wav = os.path.join(tmp, "fx.wav")
        _mix(tmp, paths, wav)
        _encode(wav, os.path.join(out_dir, name))


def _note(tmp, i, start, dur, pitch, voice="pluck", gain=0.5):
    path = os.path.join(tmp, "n%d.wav" % i)
    _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", dur, voice, pitch, "fade", "q", "0.004", dur,
         dur * 0.8, "vol", gain, "pad", start, "0")
    return path


def make_jingle(out_dir, name, notes):
    with tempfile.TemporaryDirectory() as tmp:
        paths = [_note(tmp, i, s, d, p) for i, (s, d, p) in enumerate(notes)]
        wav = os.path.join(tmp, "j.wav")
        _mix(tmp, paths, wav)
        _encode(wav, os.path.join(out_dir, name))


def make_music(out_dir, name):
    """A gentle music-box tune over soft bass notes. Every note fades out inside its own beat or
    bar, and the piece is exactly 32 beats long, so it loops without a click."""
    total = BEAT * len(MELODY)
    with tempfile.TemporaryDirectory() as tmp:
        beats = []
        for i, pitch in enumerate(MELODY):
            path = os.path.join(tmp, "m%02d.wav" % i)
            if pitch is None:
                _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "trim", "0", BEAT)
            else:
                _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", BEAT, "pluck", pitch, "synth", BEAT,
                     "sine", "mix", pitch, "fade", "q", "0.005", BEAT, BEAT * 0.85, "vol", "0.35")
            beats.append(path)
        melody = os.path.join(tmp, "melody.wav")
        _sox(*beats, melody)
        bars = []
        for i, pitch in enumerate(BASS):
            path = os.path.join(tmp, "b%d.wav" % i)
            bar = BEAT * 4
            _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", bar, "sine", pitch, "fade", "q", "0.3", bar,
                 bar * 0.6, "vol", "0.25")
            bars.append(path)
        bass = os.path.join(tmp, "bass.wav")
        _sox(*bars, bass)
        wav = os.path.join(tmp, "bg.wav")
        _sox("-m", melody, bass, wav, "trim", "0", "%.3f" % total, "norm", "-3")
        _encode(wav, os.path.join(out_dir, name))


def jobs():
    out = [Job((n,), make_spoken, (n, t), cost=4) for n, t in SPOKEN.items()]
    out += [Job((n,), make_effect, (n, layers), cost=2) for n, layers in EFFECTS.items()]
    out += [Job((n,), make_jingle, (n, notes), cost=2) for n, notes in JINGLES.items()]
    out.append(Job(("BG.ogg",), make_music, ("BG.ogg",), cost=20))
    return out
