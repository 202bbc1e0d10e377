// The texts of --plots-size, --format and --view3d, read into what the
// pictures of --plots are drawn with, and the names of the pictures written
// to one file; EUsage naming the option otherwise.
#pragma once

#include <initializer_list>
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

// Refuses the name of a picture's file when its extension, in any case, is
// none of formats, those the option's picture is written in: a file named
// .svg must not get PNG bytes. A name without an extension (a device, a
// FIFO) is taken, and gets the first format.
void CheckPictureFileName(const char* option, const std::string& name,
                          std::initializer_list<TPictureFormat> formats);

// The 3D view's size when --plots-size does not give one.
inline constexpr TPlotSize kView3dPictureSize{800, 600};
// The 3D view's file in the folder of --plots, before its extension.
inline constexpr const char* kView3dPictureName = "xyz";
