#include "app/app.h"
#include "console/display.h"

int main() {
    conopen();
    return ipn();
}
