// lithoscan [project-or-layout-file]: the layout viewer.
#include "app/program.h"

int main(int argc, char** argv)
{
    return TD::Lithoscan::run_program(argc, argv);
}
