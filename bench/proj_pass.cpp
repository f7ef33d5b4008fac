// velmoran-proj-pass DEFINITION: the floor of converting grid positions to
// longitude and latitude. Reads "X,Y" lines (kilometres, as the csv answers
// give them) on standard input and writes the latitude and longitude of
// each square's centre through PROJ alone, for bench/compare to set the
// tool's csv, json and geojson answers against. DEFINITION is a PROJ
// pipeline from eastings and northings to longitude and latitude in
// degrees, or a grid such as EPSG:27700 (looked up in PROJ's database).
#include <proj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velmoran-proj-pass DEFINITION < X,Y lines\n", stderr);
    return 2;
  }
  PJ_CONTEXT* context = proj_context_create();
  bool pipeline = std::strncmp(argv[1], "+proj=", 6) == 0;
  if (pipeline) {
    // As the tool does: a pipeline needs no database, so none is found.
    const char* nowhere[] = {"/dev/null/no-proj-database"};
    proj_context_set_search_paths(context, 1, nowhere);
    proj_log_func(context, nullptr, [](void*, int, const char*) {});
  }
  PJ* raw =
      pipeline ? proj_create(context, argv[1])
               : proj_create_crs_to_crs(context, argv[1], "EPSG:4326", nullptr);
  // A grid's transformation gives latitude first unless normalised; a
  // pipeline gives what it says.
  PJ* transform = raw != nullptr && !pipeline
                      ? proj_normalize_for_visualization(context, raw)
                      : raw;
  if (transform == nullptr) {
    std::fprintf(stderr, "velmoran-proj-pass: cannot convert from %s\n",
                 argv[1]);
    return 1;
  }
  long x = 0;
  long y = 0;
  while (std::scanf("%ld,%ld", &x, &y) == 2) {
    PJ_COORD out =
        proj_trans(transform, PJ_FWD,
                   proj_coord(static_cast<double>(x) * 1000 + 500,
                              static_cast<double>(y) * 1000 + 500, 0, 0));
    std::printf("%.6f,%.6f\n", out.lp.phi, out.lp.lam);
  }
  if (transform != raw) proj_destroy(transform);
  proj_destroy(raw);
  proj_context_destroy(context);
  return 0;
}
