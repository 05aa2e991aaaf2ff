/* lines.c - counts the lines, words and characters of its input. */

#include <stdio.h>
#include <ctype.h>

//* Counting */

struct counts {
	long lines;	/* newline characters seen */
	long words;	/* runs of non-blank characters */
	long chars;	/* every byte */
};

static void count_stream(FILE *in, struct counts *c)
{
	int ch, inword = 0;

	while ((ch = getc(in)) != EOF) {
		c->chars++;
		if (ch == '\n')
			c->lines++;
		if (isspace(ch))
			inword = 0;
		else if (!inword) {
			inword = 1;
			c->words++;
		}
	}
}

//*/

/* A very long comment line follows, longer than the house style allows, so that the printed page shows how Marlinde continues a line that does not fit. */
static void print_counts(const char *name, const struct counts *c)
{
	printf("%7ld %7ld %7ld %s\n", c->lines, c->words, c->chars, name);
}

//! Program */

int main(int argc, char **argv)
{
	struct counts total = {0, 0, 0};
	int i;

	if (argc < 2) {
		count_stream(stdin, &total);
		print_counts("", &total);
		return 0;
	}
	for (i = 1; i < argc; i++) {
		struct counts c = {0, 0, 0};
		FILE *in = fopen(argv[i], "r");
		if (!in) {
			perror(argv[i]);
			continue;
		}
		count_stream(in, &c);
		fclose(in);
		print_counts(argv[i], &c);
		total.lines += c.lines;
		total.words += c.words;
		total.chars += c.chars;
	}
	if (argc > 2)
		print_counts("total", &total);
	return 0;
}
