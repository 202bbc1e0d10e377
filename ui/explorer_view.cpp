#include "ui/explorer_view.h"
