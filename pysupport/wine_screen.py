"""The model's screen as Wine's Direct3D may show it.

Every sprite is placed on whole pixels, and Direct3D puts pixel centres on
whole coordinates, so each pixel's centre samples its texture exactly on a
boundary between two texels. Our rasteriser (and the screen model) takes
the texel after the boundary; Wine's Direct3D on llvmpipe takes either
that one or the one before it, row by row and column by column, as the
rounding of its interpolated coordinates falls. So a pixel may show the
model's texel or its neighbour one row up, one column before, or both;
nothing else."""

from pysupport import screen_model
from pysupport.screen_compare import ALL_TEXT, inside, text_columns

BOUNDARY_TIES = [(0, 0), (1, 0), (0, 1), (1, 1)]


class Expected:
    """The model's screen for a game state, in every tie variant."""

    def __init__(self, game, textures):
        self.game = game
        self.variants = [screen_model.render(game.course, game.lane, game.row, *textures,
                                             earlier=tie) for tie in BOUNDARY_TIES]

    def check_text(self, session, name, shot, face):
        session.check_text(name, shot, self.game, self.variants, face)

    def text_in(self, shot, box):
        """Columns of the box where the shot has text over every variant."""
        columns = [set(text_columns(shot, v, box)) for v in self.variants]
        return sorted(set.intersection(*columns))

    def shown_by(self, shot):
        return not any(all(shot[y][x] != v[y][x] for v in self.variants)
                       and not inside(ALL_TEXT, x, y)
                       for y in range(screen_model.HEIGHT) for x in range(screen_model.WIDTH))
