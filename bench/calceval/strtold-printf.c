// SPDX-License-Identifier: MIT
// The floor for calc-eval: reads the same lines "FIRST<TAB>OP<TAB>SECOND", converts both texts
// with strtold, combines them in long double and writes the result with printf, or a failure
// line. Only as careful as a quick C program would be; it is the time to beat, not a reference.
#define _GNU_SOURCE
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int ToCount(const char *text, long double *count)
{
    char *end = NULL;
    *count = strtold(text, &end) * 10000;
    return end != text && *end == '\0';
}

int main(void)
{
    char *line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) >= 0) {
        if (length > 0 && line[length - 1] == '\n')
            line[length - 1] = '\0';
        char *op = strchr(line, '\t');
        char *second = op ? strchr(op + 1, '\t') : NULL;
        if (!second)
            return 2;
        *op++ = '\0';
        *second++ = '\0';
        long double a, b;
        if (!ToCount(line, &a) || !ToCount(second, &b)) {
            printf("EConvertError: '%s' is not a valid floating point value\n",
                   ToCount(line, &a) ? second : line);
            continue;
        }
        long double result;
        switch (*op) {
        case '-': result = a - b; break;
        case '+': result = a + b; break;
        case '*': result = a * b / 10000; break;
        default:
            if (b == 0) {
                puts(a == 0 ? "EInvalidOp: Invalid floating point operation"
                            : "EZeroDivide: Floating point division by zero");
                continue;
            }
            result = a / b * 10000;
        }
        printf("%.4Lf\n", rintl(result) / 10000);
    }
    free(line);
    return 0;
}
