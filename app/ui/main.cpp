/*
 * Passes the command line to RunEditor and returns its result.
 */
#include "app/ui/program.h"

int main(int argc, char** argv)
{
    return vt::RunEditor(argc, argv);
}
