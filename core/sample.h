// One sample of one variable of the trajectory.
#pragma once

struct TSample {
    double x;  // value of the variable at the sample's time
    double t;  // time of the sample
};
