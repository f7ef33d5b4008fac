// The interface of the PROJ module (velmoran-proj.so): PROJ and the dozens
// of libraries it brings are loaded only when an answer needs longitude and
// latitude, so that every other command starts as fast as the program.
// geo_transform.cpp loads the module; proj_transform.cpp is the module.
#pragma once

#include <cstdint>
#include <string>

#include "answers/geo_transform.h"

constexpr const char* GEO_MODULE_NAME = "velmoran-proj.so";
constexpr const char* GEO_MODULE_SYMBOL = "velmoran_geo_functions";

// What geo_transform.h promises, done with PROJ in the module.
struct GeoFunctions {
  GridFault (*open)(const std::string& grid_crs, GeoTransform* geo,
                    std::string* error);
  void (*release)(GeoTransformState* state);
  bool (*to_lon_lat)(const GeoTransformState* state, int32_t grid_x,
                     int32_t grid_y, double* lon, double* lat,
                     std::string* error);
  bool (*point_to_lon_lat)(const GeoTransformState* state, double x_km,
                           double y_km, double* lon, double* lat,
                           std::string* error);
  bool (*to_grid)(const GeoTransformState* state, double lon, double lat,
                  double* x_km, double* y_km, std::string* error);
};

// The one entry point of the module, found by its name GEO_MODULE_SYMBOL.
extern "C" const GeoFunctions* velmoran_geo_functions();
