/* The benchmark's plain baseline: the Stirling-Rao diversity over the full
 * matrix, read straight from the two mapped tables in the folder given (or the
 * current one), with the pair walk's order of visits and of double operations,
 * so that its result is the one quarlen8 must show. Prints d with %.17g. */
#include <ctype.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

/* A table file mapped read-only, with its record count and the header and record lengths read
   little-endian from bytes 4 to 11. The field count assumes a 32-byte header, 32-byte descriptors
   and one terminator byte: a header length of 129 gives (129 - 33) / 32 = 3 fields. */
struct table {
    const unsigned char *bytes;
    size_t size;
    uint32_t records;
    uint16_t header_length;
    uint16_t record_length;
    int fields;
};

static void die(const char *what, const char *name)
{
    fprintf(stderr, "baseline: %s: %s\n", name, what);
    exit(1);
}

static struct table map_table(const char *path)
{
    struct table t;
    struct stat st;
    int fd = open(path, O_RDONLY);
    if (fd < 0 || fstat(fd, &st) != 0)
        die("cannot open", path);
    t.size = (size_t)st.st_size;
    /* 33 bytes is the smallest header with a terminator, and it already covers bytes 4 to 11,
       which are read below. */
    if (t.size < 33)
        die("too short for a table", path);
    t.bytes = mmap(NULL, t.size, PROT_READ, MAP_PRIVATE, fd, 0);
    /* The mapping stays valid after the descriptor is closed. */
    close(fd);
    if (t.bytes == MAP_FAILED)
        die("cannot map", path);
    t.records = (uint32_t)t.bytes[4] | (uint32_t)t.bytes[5] << 8 |
                (uint32_t)t.bytes[6] << 16 | (uint32_t)t.bytes[7] << 24;
    t.header_length = (uint16_t)(t.bytes[8] | t.bytes[9] << 8);
    t.record_length = (uint16_t)(t.bytes[10] | t.bytes[11] << 8);
    t.fields = (t.header_length - 33) / 32;
    /* The count is widened to size_t before the multiplication, so the product is not computed in
       32-bit arithmetic. */
    if ((size_t)t.header_length + (size_t)t.records * t.record_length > t.size)
        die("records reach past the end of the file", path);
    return t;
}

static const unsigned char *descriptor(const struct table *t, int field)
{
    /* A field's descriptor follows the 32-byte header. Its first 11 bytes hold the name and byte
       16 holds the width. */
    return t->bytes + 32 + 32 * (size_t)field;
}

/* Offset of each field within a record, the deletion flag counted. */
static size_t *field_offsets(const struct table *t)
{
    size_t *offsets = malloc(sizeof *offsets * (size_t)(t->fields + 1));
    /* Offsets start at 1 because each record begins with its deletion flag. With widths 8 and 8,
       the offsets are 1, 9 and then 17 for the end. */
    size_t at = 1;
    for (int f = 0; f < t->fields; ++f) {
        offsets[f] = at;
        at += descriptor(t, f)[16];
    }
    offsets[t->fields] = at;
    return offsets;
}

static int field_named(const struct table *t, const char *name)
{
    for (int f = 0; f < t->fields; ++f) {
        /* The twelfth zero byte ends a name that fills all 11 bytes. */
        char stored[12] = {0};
        memcpy(stored, descriptor(t, f), 11);
        if (strcasecmp(stored, name) == 0)
            return f;
    }
    return -1;
}

/* strtod needs a terminated string: a cell's text runs into the next cell. */
static double cell_value(const unsigned char *cell, size_t width)
{
    char text[256];
    /* Longer cells are cut to 255 characters. */
    if (width >= sizeof text)
        width = sizeof text - 1;
    memcpy(text, cell, width);
    text[width] = '\0';
    return strtod(text, NULL);
}

int main(int argc, char **argv)
{
    /* Entering the folder lets the two fixed file names below resolve there. */
    if (argc > 1 && chdir(argv[1]) != 0)
        die("cannot enter the folder", argv[1]);
    struct table matrix = map_table("cos10.dbf");
    struct table counts = map_table("wc10.dbf");
    int number = field_named(&counts, "NUMBER");
    if (number < 0)
        die("has no field NUMBER", "wc10.dbf");
    size_t *count_offsets = field_offsets(&counts);
    size_t *cell_offsets = field_offsets(&matrix);
    size_t items = counts.records;
    /* Item i needs both row i and column i of the matrix. */
    if (items > matrix.records || items > (size_t)matrix.fields)
        die("is smaller than the counts", "cos10.dbf");

    /* The size is never zero, even for an empty counts table. */
    double *count = malloc(sizeof *count * (items ? items : 1));
    double total = 0.0;
    for (size_t i = 0; i < items; ++i) {
        const unsigned char *record =
            counts.bytes + counts.header_length + i * counts.record_length;
        count[i] = cell_value(record + count_offsets[number],
                              descriptor(&counts, number)[16]);
        total += count[i];
    }

    double d = 0.0;
    for (size_t i = 0; i < items; ++i) {
        if (count[i] == 0.0)
            continue;
        const unsigned char *row =
            matrix.bytes + matrix.header_length + i * matrix.record_length;
        /* Only pairs with j above i are read, and the doubling at the end counts each pair twice. */
        for (size_t j = i + 1; j < items; ++j) {
            if (count[j] == 0.0)
                continue;
            double c = cell_value(row + cell_offsets[j],
                                  descriptor(&matrix, (int)j)[16]);
            /* Each step is kept separate so the operations run in the pair walk's order. For
               counts 3 and 2 with a total of 5 and c of 0.5: 0.6 times 0.4 is 0.24, times 0.5 is
               0.12, and doubled that gives 0.24. */
            double t0 = count[i] / total;
            double t1 = count[j] / total;
            double t2 = t0 * t1;
            double t3 = 1.0 - c;
            double t4 = t2 * t3;
            d = d + t4;
        }
    }
    d = d * 2.0;
    /* Seventeen significant digits are enough to tell any two doubles apart. */
    printf("%.17g\n", d);
    return 0;
}
