// The texts of --plots-size, --format and --view3d, read into what the
// pictures of --plots are drawn with; EUsage naming the option otherwise.
#pragma once

#include <string>

#include "present/explorer/view3d_projection.h"
#include "present/plots/plot_rows.h"
#include "present/raster/picture_format.h"

// WIDTHxHEIGHT in pixels, each 1 to kMaxPictureSide: "1600x1000".
TPlotSize ParsePlotsSize(const std::string& text);
// png, svg or pdf.
TPictureFormat ParsePictureFormat(const std::string& text);
// AZIMUTH,ELEVATION in degrees, with "." for a decimal point: azimuth from
// -360 to 360, elevation from -90 to 90 ("30,20", "-45.5,10").
TView3dTurn ParseView3dTurn(const std::string& text);

// The 3D view's size when --plots-size does not give one.
inline constexpr TPlotSize kView3dPictureSize{800, 600};
// The 3D view's file in the folder of --plots, before its extension.
inline constexpr const char* kView3dPictureName = "xyz";
