// The check that a run leaves steps to measure after its transient.
#include "core/measure_span.h"

#include <string>

#include "core/exceptions.h"

void CheckTransient(std::int32_t transient, std::int32_t lastStep) {
    if (transient < 0)
        throw EMeasureError("the transient of " + std::to_string(transient) + " steps is below 0");
    if (transient >= lastStep) {
        throw EMeasureError("the transient of " + std::to_string(transient) +
                            " steps leaves none of the run's " + std::to_string(lastStep) +
                            " steps to measure");
    }
}
