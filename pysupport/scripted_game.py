"""Games played on the game model: the key script of the end-to-end
checks' scripted game, built while the model plays it, and the model's game
after given keys."""

import copy

from pysupport import game_model
from pysupport.game_model import C, D, S, Z


class Script:
    """Builds a key script while running the game model along with it."""

    def __init__(self):
        self.game, self.lines, self.marks = game_model.Game(), [], {}

    def frame(self, keys=(), mark=None):
        self.game.frame(set(keys))
        self.lines.append(" ".join(str(k) for k in keys))
        if mark:
            self.marks[mark] = len(self.lines) - 1

    def idle(self, frames):
        for _ in range(frames):
            self.frame()

    def lands_on_hole(self, key):
        trial = copy.deepcopy(self.game)
        trial.frame({key})
        for _ in range(12):
            trial.frame(set())
        return trial.mode == game_model.GAMEOVER, trial.row != self.game.row

    def jump(self, key, mark=None):
        self.frame([key])
        for step in range(1, 11):
            self.frame(mark=f"{mark}-mid" if mark and step == 4 else None)
        if mark:
            self.marks[mark] = len(self.lines) - 1


def build_script():
    """The scripted game — title, countdown, jumps, a landing on a hole, game
    over, title again — with its frames marked by name."""
    script = Script()
    script.idle(3)
    script.frame(mark="title")
    script.frame([Z], mark="ready-60")
    while script.game.timer != 9:
        script.frame()
    script.marks["ready-9"] = len(script.lines) - 1
    while script.game.mode != game_model.RUN:
        script.frame()
    safe_jumps = 0
    while safe_jumps < 4:
        moved = [k for k in (S, D, Z, C) if script.lands_on_hole(k) == (False, True)]
        script.jump(moved[0], mark=f"jump-{safe_jumps}")
        safe_jumps += 1
    fatal = [k for k in (S, D, Z, C) if script.lands_on_hole(k)[0]]
    script.jump(fatal[0])
    while script.game.mode != game_model.GAMEOVER:
        script.frame()
    script.marks["gameover"] = len(script.lines) - 1
    while script.game.mode != game_model.TITLE:
        script.frame()
    script.frame(mark="title-again")
    return script


def game_after(keys_by_frame):
    """The model's game after frames with the given keys down."""
    game = game_model.Game()
    for keys in keys_by_frame:
        game.frame(set(keys))
    return game


def running_game():
    """The model's game once the countdown after Z is over."""
    game = game_after([(), (Z,)])
    while game.mode != game_model.RUN:
        game.frame(set())
    return game
