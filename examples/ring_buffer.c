/* ring_buffer.c - a fixed-size byte ring used by the sample programs. */
#include <stddef.h>
#include <string.h>

struct ring {
	unsigned char	*data;		/* storage, capacity bytes */
	size_t		capacity;
	size_t		head;		/* next byte to read */
	size_t		count;		/* bytes stored */
};

/* Copies up to len bytes into the ring and returns how many fitted; a caller that needs every byte stored must check the result and retry after draining the ring, because a full ring never overwrites unread data. */
size_t ring_write(struct ring *r, const void *src, size_t len)
{
	const unsigned char *p = src;
	size_t written = 0;

	while (written < len && r->count < r->capacity) {
		size_t tail = (r->head + r->count) % r->capacity;
		size_t room = r->capacity - (tail >= r->head ? tail : r->head - r->count + r->capacity);
		size_t chunk = len - written < room ? len - written : room;
		if (chunk == 0)
			break;
		memcpy(r->data + tail, p + written, chunk);
		r->count += chunk;
		written += chunk;
	}
	return written;
}

size_t ring_read(struct ring *r, void *dst, size_t len)
{
	unsigned char *p = dst;
	size_t done = 0;

	while (done < len && r->count > 0) {
		size_t chunk = r->capacity - r->head;
		if (chunk > r->count)
			chunk = r->count;
		if (chunk > len - done)
			chunk = len - done;
		memcpy(p + done, r->data + r->head, chunk);
		r->head = (r->head + chunk) % r->capacity;
		r->count -= chunk;
		done += chunk;
	}
	return done;
}

/* A table whose rows run far past the right edge of a portrait page: */
static const char *const month_names[] = { "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December" };
