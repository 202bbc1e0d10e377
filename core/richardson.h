// Richardson's extrapolation to h -> 0 of a measure made at h, h/2, h/4 ...,
// with an error that counts both what the last levels leave and the noise of
// the levels themselves.
#pragma once

#include <vector>

struct TExtrapolated {
    double value;
    double error;
    int order;  // the terms h, h^2 ... taken out: 0 for the last level as it is
};

// values[i] at h / 2^i, each with its standard error noise[i] (0 for a value
// exact in its own arithmetic); the error of the measure is taken to be c1 h +
// c2 h^2 + ... Each column of the table takes out one more power. The estimate
// is the last level's entry of the column whose error is least: the change
// from the column before it, which bounds what that column leaves, plus twice
// the noise the table carries into it (the weights of a deep column grow, so
// noisy levels stop at a shallow one). EMeasureError for fewer than 2 values.
TExtrapolated Extrapolate(const std::vector<double>& values, const std::vector<double>& noise);

// The table itself: entry [i][j] from levels i - j to i, j powers taken out.
std::vector<std::vector<double>> RichardsonTable(const std::vector<double>& values);
