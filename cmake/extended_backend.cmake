# Picks the machine behind TExtended. The x87 long double is used where long
# double is that format; anywhere else the portable soft-float has to be, so
# the option is switched on there whatever the cache says.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "not the x87 format");
int main() { return 0; }
]=] VITRELL_HAVE_X87_LONG_DOUBLE)

if(NOT VITRELL_HAVE_X87_LONG_DOUBLE AND NOT VITRELL_PORTABLE_EXTENDED)
    message(STATUS "long double is not the x87 format: using the portable extended real")
    set(VITRELL_PORTABLE_EXTENDED ON CACHE BOOL
        "Use the portable soft-float extended real instead of the x87 long double" FORCE)
endif()
if(VITRELL_PORTABLE_EXTENDED)
    target_compile_definitions(vitrell_flags INTERFACE VITRELL_PORTABLE_EXTENDED)
endif()
