#include <cstdio>

int main()
{
    std::printf("Brellomar\n");
    return 0;
}
