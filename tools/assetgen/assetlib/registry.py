"""Every job of the pack, gathered from the family modules."""

DATA_DIR = None  # the hand-written data folder (assets/), set by generate.py


def all_jobs():
    from . import backgrounds, bmfont, hands, home, jewels, minigames, nails, patterns, portrait, readymade, sounds, tables, ui

    families = [backgrounds, bmfont, hands, home, jewels, minigames, nails, patterns, portrait, readymade, sounds, tables, ui]
    jobs = []
    for f in families:
        jobs.extend(f.jobs())
    return jobs
