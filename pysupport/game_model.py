"""A model of the game's keyboard counters, course and rules, written apart
from the program's code, to check tovak-trace against frame by frame.

As a program (python3 -m pysupport.game_model, from the root): reads a key
script on standard input and prints the line that tovak-trace prints for
every frame."""

import sys

COURSE_ROWS, LANES = 10000, 5
KEYS = 238
Z, S, D, C = 44, 31, 32, 46
TITLE, READY, RUN, GAMEOVER = range(4)

# key, lane test, lane step, row step, points
JUMPS = [
    (Z, lambda lane: lane > 1.5, -0.2, 0.1, 1),
    (S, lambda lane: lane >= 0.5, -0.1, 0.2, 2),
    (D, lambda lane: lane <= 3.5, 0.1, 0.2, 2),
    (C, lambda lane: lane <= 2.5, 0.2, 0.1, 1),
]


class Game:
    def __init__(self):
        self.counter = [0] * KEYS
        self.course = [[0] * LANES for _ in range(COURSE_ROWS)]
        self.seed = 1
        self.mode, self.timer, self.score, self.hiscore = TITLE, 0, 0, 100
        self.timeleft, self.lane, self.row = 3600, 2.0, 0.0
        self.step_lane = self.step_row = 0.0
        self.hold = {Z: 0, S: 0, D: 0, C: 0}

    # -- keyboard ---------------------------------------------------------
    def poll(self, down):
        """down: set of key codes, or None for a failed read."""
        if down is None:
            return
        for code in range(KEYS):
            c = self.counter[code]
            if code in down:
                self.counter[code] = min((0 if c == -1 else c) + 1, 255)
            else:
                self.counter[code] = -1 if c > 0 else 0

    def key_up(self, code):
        return self.counter[code] == 0

    # -- course -----------------------------------------------------------
    def rand(self):
        self.seed = (self.seed * 214013 + 2531011) % 2**32
        return (self.seed >> 16) & 0x7FFF

    def generate(self):
        patterns = [p for p in range(32) if bin(p).count("1") == 3]
        for r in range(COURSE_ROWS):
            if r < 2:
                self.course[r] = [1] * LANES
            else:
                p = patterns[self.rand() % 10]
                self.course[r] = [(p >> (4 - l)) & 1 for l in range(LANES)]
        inverted = list(range(50, 70, 5)) + list(range(70, 100, 3)) + list(range(100, 10000, 2))
        for r in inverted:
            self.course[r] = [1 - c for c in self.course[r]]

    # -- rules ------------------------------------------------------------
    def update(self):
        for code in self.hold:
            self.hold[code] = 0 if self.key_up(code) else self.hold[code] + 1
        if self.mode == TITLE:
            if self.hold[Z] == 1:
                self.score, self.lane, self.row = 0, 2.0, 0.0
                self.mode, self.timer, self.timeleft = READY, 60, 3600
                self.generate()
        elif self.mode == READY:
            if self.timer > 0:
                self.timer -= 1
            else:
                self.mode = RUN
        elif self.mode == RUN:
            self.run_frame()
        else:
            if self.timer > 0:
                self.timer -= 1
            else:
                self.mode = TITLE

    def run_frame(self):
        if self.timer > 0:
            self.lane += self.step_lane
            self.timer -= 1
            self.row += self.step_row
            if self.timer == 0:
                self.lane = float(int(self.lane + 0.2))
                self.row = float(int(self.row + 0.2))
                if self.course[int(self.row)][int(self.lane)] == 0:
                    self.mode, self.timer = GAMEOVER, 90
        else:
            for key, allowed, dl, dr, points in JUMPS:
                if self.hold[key] == 1 and allowed(self.lane):
                    self.step_lane, self.step_row = dl, dr
                    self.score += points
                    self.timer = 10
                    break
        self.timeleft -= 1
        if self.timeleft == 0:
            self.mode, self.timer = GAMEOVER, 90
        if self.score > self.hiscore:
            self.hiscore = self.score

    def frame(self, down):
        self.poll(down)
        self.update()

    def line(self, frame):
        return "%d %d %d %d %d %d %.17g %.17g" % (
            frame, self.mode, self.timer, self.score, self.hiscore, self.timeleft,
            self.lane, self.row)


def parse(line):
    words = line.split()
    if words == ["!"]:
        return None
    return {int(w) for w in words}


def main():
    game = Game()
    for frame, line in enumerate(sys.stdin):
        game.frame(parse(line))
        print(game.line(frame))


if __name__ == "__main__":
    main()
