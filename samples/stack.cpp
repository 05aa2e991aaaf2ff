// stack.cpp - a small fixed-capacity stack and a reverse-Polish calculator on top of it.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

//* Stack */

template <typename T, std::size_t N>
class Stack {
public:
	bool push(const T& value) {
		if (size_ == N)
			return false;
		items_[size_++] = value;
		return true;
	}

	std::optional<T> pop() {
		if (size_ == 0)
			return std::nullopt;
		return items_[--size_];
	}

	std::size_t size() const { return size_; }

private:
	std::array<T, N> items_{};
	std::size_t size_ = 0;
};

//* Calculator */

// Evaluate one line of reverse-Polish notation such as "3 4 + 2 *"; tokens are separated by blanks and only the four basic operators are known.
static std::optional<double> Evaluate(const std::string& line) {
	Stack<double, 64> stack;
	std::size_t pos = 0;
	while (pos < line.size()) {
		while (pos < line.size() && line[pos] == ' ')
			++pos;
		if (pos == line.size())
			break;
		std::size_t end = line.find(' ', pos);
		if (end == std::string::npos)
			end = line.size();
		std::string token = line.substr(pos, end - pos);
		pos = end;
		if (token.size() == 1 && std::string("+-*/").find(token[0]) != std::string::npos) {
			auto b = stack.pop(), a = stack.pop();
			if (!a || !b)
				return std::nullopt;
			switch (token[0]) {
			case '+': stack.push(*a + *b); break;
			case '-': stack.push(*a - *b); break;
			case '*': stack.push(*a * *b); break;
			default: stack.push(*a / *b); break;
			}
		} else {
			stack.push(std::strtod(token.c_str(), nullptr));
		}
	}
	if (stack.size() != 1)
		return std::nullopt;
	return stack.pop();
}

//! Program */

int main() {
	char buffer[256];
	while (std::fgets(buffer, sizeof buffer, stdin)) {
		std::string line(buffer);
		if (!line.empty() && line.back() == '\n')
			line.pop_back();
		if (auto value = Evaluate(line))
			std::printf("%g\n", *value);
		else
			std::puts("error");
	}
	return 0;
}
