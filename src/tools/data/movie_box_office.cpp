/*
 * Expands the TOVIK_TOOL macro for movie_box_office with the MovieBoxOfficeTool class.
 */
#include "tools/data/movie_box_office.h"
#include "tools/ToolBuilders.h"

TOVIK_TOOL(movie_box_office, MovieBoxOfficeTool)
