"""One unit of generator work: the pack files it writes and the function that writes them.

A job's function is called as func(out_dir, *args) in a worker process; it must write exactly
the files named in `outputs` into out_dir and nothing else. Jobs are independent of one another,
so the generator runs them in any order and in parallel. `cost` is a rough relative run time
used only to start the slow jobs first.
"""

import os
import random
import zlib
from dataclasses import dataclass, field


@dataclass
class Job:
    outputs: tuple
    func: object
    args: tuple = field(default_factory=tuple)
    cost: float = 1.0


def png(name, func, *args, cost=1.0):
    """A job that draws one picture: func(path, *args)."""
    return Job((name,), _one_file, (name, func) + tuple(args), cost)


def _one_file(out_dir, name, func, *args):
    func(os.path.join(out_dir, name), *args)


def rng_for(name):
    """A random source seeded by the file's name, so every build draws the same picture."""
    return random.Random(zlib.crc32(name.encode("utf-8")))
