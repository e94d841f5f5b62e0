/*
 * Hands the command line to Launch::run and exits with its result.
 */
#include "app/Launch.h"

int main(int argc, char* argv[])
{
    return Launch::run(argc, argv);
}
