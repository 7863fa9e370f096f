// SPDX-License-Identifier: MIT
// tarnwell: Corvane starts it with the name of the output file ("Temp")
// once a console-paste compile has been typed into its console. It checks
// that it was given one name and ends; the output file itself is left as it
// is for the results window.
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "tarnwell: expects one argument, the output file name.\n");
        return 2;
    }
    return 0;
}
