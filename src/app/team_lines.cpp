#include "team_lines.h"

#include "colored_text_view.h"
#include "core/world/teams.h"

#include <array>

namespace formicor {

namespace {

constexpr qreal kLineWidth = 2;

// Red, orange, rose, brown and salmon (teams 0, 6, 7, 8, 10) are all near one
// another and take five patterns; lilac (9) is near blue, magenta, cyan,
// white and salmon and is dashed. Every other team is far enough from the
// rest in colour to draw a plain line.
constexpr std::array<Qt::PenStyle, kTeamCount> kTeamLineStyles = {{
    Qt::SolidLine,
    Qt::SolidLine,
    Qt::SolidLine,
    Qt::SolidLine,
    Qt::SolidLine,
    Qt::SolidLine,
    Qt::DashLine,
    Qt::DotLine,
    Qt::DashDotLine,
    Qt::DashLine,
    Qt::DashDotDotLine,
    Qt::SolidLine,
}};

} // namespace

QPen TeamLinePen(int team) {
    QPen pen(ToQColor(TeamColors[team].Packed()));
    pen.setWidthF(kLineWidth);
    pen.setStyle(kTeamLineStyles[team]);
    // Square caps would stretch each dot into a dash.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace formicor
