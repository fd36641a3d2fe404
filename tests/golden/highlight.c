/* A ring buffer of fixed size (固定長のリングバッファ). */
#include <stdio.h>

#define SIZE 8 /* slots */

struct ring {
    int data[SIZE];
    unsigned head, tail;
};

// Adds v; -1 when the buffer is full.
static int push(struct ring *r, int v)
{
    if (r->head - r->tail == SIZE)
        return -1;
    r->data[r->head++ % SIZE] = v;
    printf("表示: %d\n", v); /* the string ends after 表 */
    return 0; /* TODO: wake a reader */
}
