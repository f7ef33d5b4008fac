#include "cell_answers/neighbour_query.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "answers/answer_values.h"
#include "gazetteer/grid_distance.h"

namespace {

AnswerResult fault(std::string message) {
  AnswerResult result;
  result.status = AnswerStatus::file_fault;
  result.message = std::move(message);
  return result;
}

// The cells of the parishes listed round the centre, or round the position
// of --at: those of the square where the centre lies and their neighbours,
// each as the whole file would give it.
CellsResult cells_round(const Answer& answer, const GridPoint& point,
                        const CellOptions& options, ParishCells* cells) {
  std::vector<Parish> parishes;
  parishes.reserve(answer.rows.size());
  for (const AnswerRow& row : answer.rows) parishes.push_back(row.parish);
  // The window is a little box round the point, in drawing units.
  MapBox window{point.x_km - 0.25, -point.y_km - 0.25, point.x_km + 0.25,
                -point.y_km + 0.25};
  return build_window_cells(parishes, window, options, cells);
}

// The rows of the answer: the centre, the others of its cell in file order,
// then the parishes of each neighbouring cell, nearest first (ties in the
// order the cells list their neighbours), with the borders they share.
void neighbour_rows(const ParishCells& cells, size_t at, const Parish& centre,
                    Answer* answer) {
  const ParishCell& cell = cells.cells[at];
  std::vector<AnswerRow> rows;
  std::vector<double> borders;
  rows.push_back({.parish = centre, .distance_km = 0, .has_distance = true});
  borders.push_back(0);
  for (const Parish& p : cell.parishes) {
    if (p.record == centre.record) continue;
    rows.push_back({.parish = p, .distance_km = 0, .has_distance = true});
    borders.push_back(0);
  }
  answer->shared_cell = rows.size();
  struct Next {
    Parish parish;
    double km;
    double border_km;
  };
  std::vector<Next> next;
  for (const CellNeighbour& n : cell.neighbours) {
    for (const Parish& p : cells.cells[n.cell].parishes) {
      next.push_back({p, grid_distance(centre, p), n.border_m / 1000});
    }
  }
  std::stable_sort(next.begin(), next.end(),
                   [](const Next& a, const Next& b) { return a.km < b.km; });
  for (const Next& n : next) {
    rows.push_back(
        {.parish = n.parish, .distance_km = n.km, .has_distance = true});
    borders.push_back(n.border_km);
  }
  answer->rows = std::move(rows);
  answer->border_km = std::move(borders);
}

// Where the answer's cell is looked for: the centre's square, or the
// position of --at.
GridPoint answer_point(const Answer& answer) {
  return answer.has_reference ? answer.reference.point
                              : GridPoint{answer.centre.grid_x + 0.5,
                                          answer.centre.grid_y + 0.5};
}

}  // namespace

AnswerResult neighbour_query(const std::string& path,
                             const AnswerRequest& request,
                             const CellOptions& options) {
  return neighbour_query_in(nullptr, path, request, options);
}

AnswerResult neighbour_query_in(GazetteerReader* reader,
                                const std::string& path,
                                const AnswerRequest& request,
                                const CellOptions& options) {
  AnswerRequest asked = request;
  asked.kind = AnswerKind::neighbours;
  // The sites that the cells round one square depend on lie within the
  // window's margin of it, each way.
  asked.reach_km = (cell_window_margin_km(options) + 1) * std::sqrt(2.0);
  AnswerResult result = answer_query_in(reader, path, asked);
  if (!result.answered) return result;
  if (!cells_available()) return fault(BUILT_WITHOUT_GEOS);
  Answer& answer = result.answer;
  GridPoint point = answer_point(answer);
  ParishCells cells;
  CellsResult built = cells_round(answer, point, options, &cells);
  if (!built.ok()) return fault(built.message);
  neighbours_from_cells(cells, &result);
  return result;
}

void neighbours_from_cells(const ParishCells& cells, AnswerResult* found) {
  AnswerResult& result = *found;
  Answer& answer = result.answer;
  GridPoint point = answer_point(answer);
  size_t at = answer.has_reference
                  ? cell_at(cells, point.x_km * 1000, point.y_km * 1000)
                  : cell_of_record(cells, answer.centre.record);
  if (at == SIZE_MAX || at >= cells.cells.size()) {
    result.status = AnswerStatus::nothing_found;
    result.answered = false;
    result.message =
        answer.has_reference
            ? "no parish's cell holds " + quoted(answer.reference.given)
            : "no cell for " + quoted(answer.query);
    return;
  }
  if (answer.has_reference) {
    // The parish of the cell is the one the answer is about.
    answer.has_reference = false;
    answer.has_centre = true;
    answer.centre = cells.cells[at].parishes.front();
  }
  neighbour_rows(cells, at, answer.centre, &answer);
  result.status = answer.rows.size() > answer.shared_cell
                      ? AnswerStatus::found
                      : AnswerStatus::nothing_found;
}
