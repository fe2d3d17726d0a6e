// Creating a company's files.
