"""End-to-end checks of the game: the real program and engine, run headless
(or in a virtual X window) from a fresh copy of the game folder."""
