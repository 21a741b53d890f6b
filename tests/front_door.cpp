// One include, named by the build: see front_door_cases in CMakeLists.txt.
#include TARVIX_HEADER
